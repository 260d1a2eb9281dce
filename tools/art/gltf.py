"""glTF 2.0 text for one mesh (its buffer embedded as a data: URI), byte for byte the same
for the same mesh."""
import base64
import json
import struct


def gltf_text(name, mesh, generator):
    mesh = mesh.finish()
    verts, tris = mesh.verts, mesh.tris
    pos = b"".join(struct.pack("<3f", *v[0]) for v in verts)
    nrm = b"".join(struct.pack("<3f", *v[1]) for v in verts)
    uv = b"".join(struct.pack("<2f", *v[2]) for v in verts)
    idx = b"".join(struct.pack("<I", i) for i in tris)
    data = pos + nrm + uv + idx
    lo = [min(v[0][k] for v in verts) for k in range(3)]
    hi = [max(v[0][k] for v in verts) for k in range(3)]
    views, off = [], 0
    for blob in (pos, nrm, uv, idx):
        views.append({"buffer": 0, "byteOffset": off, "byteLength": len(blob)})
        off += len(blob)
    doc = {
        "asset": {"version": "2.0", "generator": generator},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{
            "attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3}]}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": len(verts), "type": "VEC3",
             "min": [round(x, 5) for x in lo], "max": [round(x, 5) for x in hi]},
            {"bufferView": 1, "componentType": 5126, "count": len(verts), "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": len(verts), "type": "VEC2"},
            {"bufferView": 3, "componentType": 5125, "count": len(tris), "type": "SCALAR"},
        ],
        "bufferViews": views,
        "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64,"
                     + base64.b64encode(data).decode("ascii")}],
    }
    return json.dumps(doc, indent=1, sort_keys=True) + "\n", len(tris) // 3, (lo, hi)
