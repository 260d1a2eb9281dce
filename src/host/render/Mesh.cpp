/*
 * Turns a glTF document into one flat list of vertices and triangle indices with a box around
 * them. LoadGltfMesh reads the JSON, ReadBuffer fetches the bytes of the first buffer, and
 * ReadPrimitive appends each primitive of the first mesh, pulling its numbers out of those bytes
 * through ReadAccessor. Errors gather in the shared Reader, which is asked once at the end, so a
 * partly built mesh is never returned.
 */
#include "host/render/Mesh.h"

#include <cstring>

#include "host/animation/ContentJson.h"
#include "host/core/FileText.h"

namespace host {

// Must be called again after vertices change, since bounds() only returns the stored box. An empty
// mesh gets a default box.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from the first vertex, not from zero: vertices spanning x 5 to 7 would otherwise give
    // a box reaching back to 0.
    Vector3 lo = vertices[0].position, hi = lo;
    for (const auto& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

namespace {

using content_json::Json;
using content_json::Reader;

// glTF's numeric codes for an accessor's componentType; other codes are refused in ReadAccessor.
constexpr int kFloat = 5126, kUnsignedShort = 5123, kUnsignedInt = 5125, kUnsignedByte = 5121;

// Each character adds 6 bits and a byte is taken off as soon as 8 are waiting. For "TWFu", T (19)
// and W (22) give 12 bits, 1238; shifted right by 4 that is 77, 'M', and 4 bits stay for the next
// byte.
bool DecodeBase64(std::string_view in, std::vector<uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=') break;
        int v = value(c);
        if (v < 0) return false;
        // Older bits fall off the top of the unsigned value, which does no harm: at most 12 low
        // bits are still needed.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
        }
    }
    return true;
}

bool ReadBuffer(Reader& r, const Json& buf, const std::string& dir, std::vector<uint8_t>& out) {
    if (!buf.is_object() || !buf.contains("uri") || !buf["uri"].is_string())
        return r.Fail("/buffers/0/uri", "expected a buffer with a uri");
    const std::string uri = buf["uri"];
    const std::string_view prefix = "data:application/octet-stream;base64,";
    // rfind with position 0 can only match at the start, so this is a "starts with" test.
    if (uri.rfind(prefix, 0) == 0) {
        if (!DecodeBase64(std::string_view(uri).substr(prefix.size()), out))
            return r.Fail("/buffers/0/uri", "bad base64 data");
        return true;
    }
    // The name is joined to the mesh's folder below, so separators and ".." are refused to keep it
    // there. The colon turns away other URI schemes, including data: URIs with a different prefix.
    if (uri.find("..") != std::string::npos || uri.find('/') != std::string::npos ||
        uri.find(':') != std::string::npos)
        return r.Fail("/buffers/0/uri", "expected a file beside the mesh or a data: URI");
    std::string bytes, error;
    if (!ReadRegularFile(dir + "/" + uri, bytes, error))
        return r.Fail("/buffers/0/uri", "buffer file '" + uri + "' " + error);
    out.assign(bytes.begin(), bytes.end());
    return true;
}

/// Copies accessor `index` out of the buffer as `comps` values per element.
template <class Out>
bool ReadAccessor(Reader& r, const Json& doc, const std::vector<uint8_t>& data, int index,
                  int comps, std::vector<Out>& out) {
    const std::string path = "/accessors/" + std::to_string(index);
    const Json& acc = doc["accessors"];
    if (!acc.is_array() || index < 0 || static_cast<size_t>(index) >= acc.size())
        return r.Fail(path, "no such accessor");
    const Json& a = acc[index];
    const int type = a.value("componentType", 0);
    const size_t count = a.value("count", 0u);
    const int view = a.value("bufferView", -1);
    const Json& views = doc["bufferViews"];
    if (!views.is_array() || view < 0 || static_cast<size_t>(view) >= views.size())
        return r.Fail(path + "/bufferView", "no such buffer view");
    // An accessor's offset counts from the start of its view, and the view's from the start of the
    // buffer, so the two add up.
    const size_t offset = views[view].value("byteOffset", 0u) + a.value("byteOffset", 0u);
    const size_t size = type == kFloat || type == kUnsignedInt ? 4
                        : type == kUnsignedShort               ? 2
                        : type == kUnsignedByte                ? 1
                                                               : 0;
    if (size == 0) return r.Fail(path + "/componentType", "unsupported component type");
    const size_t stride = views[view].value("byteStride", 0u);
    const size_t elem = size * static_cast<size_t>(comps);
    // No stride means the elements are packed: three floats step by 12 bytes. Interleaved data
    // gives its own, say 32, and the gaps are skipped.
    const size_t step = stride ? stride : elem;
    // The last element needs only its own bytes, not a whole step: 3 elements of 12 bytes with a
    // stride of 32 take 2 * 32 + 12 = 76 bytes.
    if (count && offset + (count - 1) * step + elem > data.size())
        return r.Fail(path, "reaches past the end of its buffer");
    out.resize(count * comps);
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < comps; ++c) {
            const uint8_t* p = data.data() + offset + i * step + c * size;
            if (type == kFloat) {
                float f;
                // Copied with memcpy because the bytes may not be aligned for a float, and reading
                // them through a cast pointer would be undefined.
                std::memcpy(&f, p, 4);
                out[i * comps + c] = static_cast<Out>(f);
            } else if (type == kUnsignedInt) {
                uint32_t u;
                std::memcpy(&u, p, 4);
                out[i * comps + c] = static_cast<Out>(u);
            } else if (type == kUnsignedShort) {
                uint16_t u;
                std::memcpy(&u, p, 2);
                out[i * comps + c] = static_cast<Out>(u);
            } else {
                out[i * comps + c] = static_cast<Out>(*p);
            }
        }
    return true;
}

// Appends one primitive to the mesh. Its indices count from its own first vertex, so they are
// shifted to fit the joined list.
bool ReadPrimitive(Reader& r, const Json& doc, const std::vector<uint8_t>& data, const Json& prim,
                   Mesh& mesh) {
    if (!prim.contains("attributes") || !prim["attributes"].contains("POSITION"))
        return r.Fail("/meshes/0/primitives", "a primitive needs a POSITION attribute");
    const Json& attr = prim["attributes"];
    std::vector<float> pos, nrm, uv;
    if (!ReadAccessor(r, doc, data, attr["POSITION"].get<int>(), 3, pos)) return false;
    const size_t n = pos.size() / 3;
    if (attr.contains("NORMAL") && !ReadAccessor(r, doc, data, attr["NORMAL"].get<int>(), 3, nrm))
        return false;
    if (attr.contains("TEXCOORD_0") &&
        !ReadAccessor(r, doc, data, attr["TEXCOORD_0"].get<int>(), 2, uv))
        return false;
    // Taken before this primitive's vertices are added. If 24 are already there, its index 0
    // becomes 24.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        MeshVertexData v;
        v.position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
        // Normals and texture coordinates are used only when there is one per position; otherwise
        // the vertex keeps its defaults.
        if (nrm.size() == pos.size()) v.normal = {nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]};
        if (uv.size() == n * 2) v.uv = {uv[i * 2], uv[i * 2 + 1]};
        mesh.vertices.push_back(v);
    }
    std::vector<uint32_t> idx;
    if (prim.contains("indices")) {
        if (!ReadAccessor(r, doc, data, prim["indices"].get<int>(), 1, idx)) return false;
    } else {
        // Without indices, the vertices are taken in order, three to a triangle.
        for (uint32_t i = 0; i < n; ++i) idx.push_back(i);
    }
    if (idx.size() % 3) return r.Fail("/meshes/0/primitives", "indices are not whole triangles");
    for (uint32_t i : idx) {
        // Compared with this primitive's own count, before the shift, so an index can't land on
        // another primitive's vertex.
        if (i >= n) return r.Fail("/meshes/0/primitives", "an index names no vertex");
        mesh.indices.push_back(base + i);
    }
    return true;
}

}  // namespace

std::unique_ptr<Mesh> LoadGltfMesh(const std::string& fullPath, std::string& error) {
    Json doc;
    if (!content_json::ReadFile(fullPath, doc, error)) return nullptr;
    Reader r(content_json::RelativeToContent(fullPath));
    auto mesh = std::make_unique<Mesh>();
    const std::string dir = fullPath.substr(0, fullPath.find_last_of('/'));
    std::vector<uint8_t> data;
    bool ok = doc.is_object() && doc.contains("meshes") && doc["meshes"].is_array() &&
              !doc["meshes"].empty() && doc.contains("buffers") && doc["buffers"].is_array() &&
              !doc["buffers"].empty();
    if (!ok) {
        r.Fail("/", "expected a glTF document with meshes and buffers");
    } else if (ReadBuffer(r, doc["buffers"][0], dir, data)) {
        // The JSON library throws when a value has the wrong type, such as a text where get<int>
        // wants a number; that becomes an ordinary load error here.
        try {
            for (const Json& prim : doc["meshes"][0].value("primitives", Json::array()))
                if (!ReadPrimitive(r, doc, data, prim, *mesh)) break;
        } catch (const Json::exception& e) {
            r.Fail("/meshes/0", std::string("malformed: ") + e.what());
        }
    }
    if (!r.ok()) {
        error = r.error();
        return nullptr;
    }
    // Done once, after all primitives are in, so the box covers the whole mesh.
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace host
