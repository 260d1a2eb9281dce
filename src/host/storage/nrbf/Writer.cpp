// The writer follows Mono's ObjectWriter: one id counter shared by objects, strings and
// the library; objects are written breadth-first from a queue, each after the record
// that refers to it; nested value types (the enums) are written inline with negative
// ids; the first object of each class carries the full class record and later ones
// point back to it with ClassWithId. C++ records own their members, so apart from the
// empty array that all empty lists share no object is reached twice.
#include <algorithm>
#include <climits>

#include "host/storage/nrbf/Nrbf.h"
#include "host/storage/nrbf/Utf8.h"
#include "host/storage/nrbf/Wire.h"

namespace host::nrbf {
namespace {

using namespace wire;

struct Pending {
    enum class Kind : std::uint8_t { Object, List, Array };
    Kind kind;
    std::int32_t id = 0;
    const void* object;     // the class object, or the std::vector
    const ClassDesc* type;  // Object: its class; List/Array: the element class
    const ListOps* ops;     // List/Array
};

// Capacity of a List<T> that was filled by Add: 0, then 4, doubling, capped as in .NET.
std::int32_t AddedCapacity(std::size_t size) {
    if (size == 0) return 0;
    constexpr std::int64_t kMaxArrayLength = 0x7FEFFFFF;
    std::int64_t cap = 4;
    while (cap < static_cast<std::int64_t>(size)) cap = std::min(cap * 2, kMaxArrayLength);
    return static_cast<std::int32_t>(cap);
}

struct Metadata {
    const void* key;
    std::uint8_t flavour;  // 0 class, 1 enum, 2 list: the keys may be the same address
    std::int32_t id = 0;
};

// A class record's metadata as written after its object id: the same for every file with
// the same description, library name and library id, so it is written once per thread.
struct CachedHeader {
    std::uint64_t serial;
    std::uint8_t flavour;  // 0 class, 2 list
    std::int32_t libraryId;
    std::string library;
    std::vector<std::uint8_t> bytes;
};

// The writer's bookkeeping, kept per thread so that encoding allocates nothing once warm.
struct WriterScratch {
    std::vector<CachedHeader> headers;
    std::vector<Pending> queue;
    std::vector<Metadata> metadata;
    std::vector<std::pair<const ClassDesc*, std::int32_t>> emptyArrays;
    std::vector<std::pair<const ClassDesc*, std::string>> listNames;
};

class Writer {
public:
    Writer(std::string_view library, std::vector<std::uint8_t>& out, WriterScratch& scratch)
        : library_(library),
          w_(out),
          queue_(scratch.queue),
          metadata_(scratch.metadata),
          emptyArrays_(scratch.emptyArrays),
          listNames_(scratch.listNames),
          headers_(scratch.headers) {
        queue_.clear();
        metadata_.clear();
        emptyArrays_.clear();
        listNames_.clear();
    }

    void Run(const ClassDesc& type, const void* root) {
        w_.U8(kHeader);
        w_.I32(1);  // root id
        w_.I32(-1);
        w_.I32(1);
        w_.I32(0);
        queue_.push_back({Pending::Kind::Object, NewId(), root, &type, nullptr});
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            const Pending p = queue_[next];
            switch (p.kind) {
                case Pending::Kind::Object: WriteObject(p); break;
                case Pending::Kind::List: WriteList(p); break;
                case Pending::Kind::Array: WriteArray(p); break;
            }
        }
        w_.U8(kMessageEnd);
        w_.Finish();
    }

private:
    std::int32_t NewId() {
        prevEmptyArray_ = nullptr;
        return counter_++;
    }

    // All empty List<T> of one T share T's static empty array; Mono's id generator
    // returns a known object's id again, but still counts unless it was the last one.
    std::int32_t EmptyArrayId(const ClassDesc& element) {
        if (prevEmptyArray_ == &element) return emptyArrays_[IndexOf(element)].second;
        prevEmptyArray_ = &element;
        const std::size_t i = IndexOf(element);
        if (i < emptyArrays_.size()) {
            ++counter_;
            return emptyArrays_[i].second;
        }
        const std::int32_t id = counter_++;
        emptyArrays_.emplace_back(&element, id);
        queue_.push_back({Pending::Kind::Array, id, nullptr, &element, nullptr});
        return id;
    }

    std::size_t IndexOf(const ClassDesc& element) const {
        std::size_t i = 0;
        while (i < emptyArrays_.size() && emptyArrays_[i].first != &element) ++i;
        return i;
    }

    void EnsureLibrary() {
        if (libraryId_ != 0) return;
        libraryId_ = NewId();
        w_.U8(kLibrary);
        w_.I32(libraryId_);
        w_.Lps(library_);
    }

    // Id of the first record of this type, or 0 (no record has id 0 in our output).
    std::int32_t& MetadataId(const void* typeKey, std::uint8_t flavour) {
        for (auto& m : metadata_) {
            if (m.key == typeKey && m.flavour == flavour) return m.id;
        }
        metadata_.push_back({typeKey, flavour, 0});
        return metadata_.back().id;
    }

    const std::string& ListTypeName(const ClassDesc& element) {
        for (const auto& [type, name] : listNames_) {
            if (type == &element) return name;
        }
        listNames_.emplace_back(&element, std::string(kListPrefix) + element.name() + ", " +
                                              std::string(library_) + "]]");
        return listNames_.back().second;
    }

    void WriteObject(const Pending& p) {
        EnsureLibrary();
        std::int32_t& meta = MetadataId(p.type, 0);
        if (meta != 0) {
            w_.U8(kClassWithId);
            w_.I32(p.id);
            w_.I32(meta);
        } else {
            meta = p.id;
            WriteClassHeader(*p.type, p.id);
        }
        const auto* base = static_cast<const unsigned char*>(p.object);
        for (const MemberDesc& m : p.type->members()) {
            WriteValue(m, m.offset >= 0 ? base + m.offset : m.field(p.object));
        }
    }

    // Writes the cached metadata of (type, flavour) and returns true, or returns false
    // and remembers where the caller starts writing it (see RememberHeader).
    bool CachedHeaderFor(const ClassDesc& type, std::uint8_t flavour) {
        for (const CachedHeader& h : headers_) {
            if (h.serial == type.serial() && h.flavour == flavour && h.libraryId == libraryId_ &&
                h.library == library_) {
                w_.Raw(h.bytes.data(), h.bytes.size());
                return true;
            }
        }
        headerStart_ = w_.Size();
        return false;
    }

    void RememberHeader(const ClassDesc& type, std::uint8_t flavour) {
        if (headers_.size() >= 64) headers_.clear();
        const std::uint8_t* start = w_.Data() + headerStart_;
        headers_.push_back({type.serial(), flavour, libraryId_, std::string(library_),
                            std::vector<std::uint8_t>(start, w_.Data() + w_.Size())});
    }

    void WriteClassHeader(const ClassDesc& type, std::int32_t id) {
        w_.U8(kClassWithMembersAndTypes);
        w_.I32(id);
        if (CachedHeaderFor(type, 0)) return;
        w_.Lps(type.name());
        w_.I32(static_cast<std::int32_t>(type.members().size()));
        for (const MemberDesc& m : type.members()) w_.Lps(m.name);
        for (const MemberDesc& m : type.members()) w_.U8(WireType(m.kind));
        for (const MemberDesc& m : type.members()) {
            switch (m.kind) {
                case MemberKind::Int32: w_.U8(kInt32); break;
                case MemberKind::Bool: w_.U8(kBoolean); break;
                case MemberKind::String: break;
                case MemberKind::Enum:
                    w_.Lps(m.enumType->name);
                    w_.I32(libraryId_);
                    break;
                case MemberKind::Class:
                    w_.Lps(m.classType->name());
                    w_.I32(libraryId_);
                    break;
                case MemberKind::List: w_.Lps(ListTypeName(*m.classType)); break;
            }
        }
        w_.I32(libraryId_);
        RememberHeader(type, 0);
    }

    static std::uint8_t WireType(MemberKind kind) {
        switch (kind) {
            case MemberKind::Int32:
            case MemberKind::Bool: return kPrimitive;
            case MemberKind::String: return kString;
            case MemberKind::Enum:
            case MemberKind::Class: return kClass;
            case MemberKind::List: return kSystemClass;
        }
        return kObject;
    }

    void WriteValue(const MemberDesc& m, const void* field) {
        switch (m.kind) {
            case MemberKind::Int32: w_.I32(*static_cast<const std::int32_t*>(field)); break;
            case MemberKind::Bool: w_.U8(*static_cast<const bool*>(field) ? 1 : 0); break;
            case MemberKind::String:
                WriteString(*static_cast<const std::optional<std::string>*>(field));
                break;
            case MemberKind::Enum: {
                std::int32_t value = 0;
                std::memcpy(&value, field, sizeof value);
                WriteEnum(*m.enumType, value);
                break;
            }
            case MemberKind::Class:
                WriteReference(Pending::Kind::Object, field, m.classType, nullptr);
                break;
            case MemberKind::List:
                WriteReference(Pending::Kind::List, field, m.classType, m.listOps);
                break;
        }
    }

    void WriteString(const std::optional<std::string>& s) {
        if (!s) {
            w_.U8(kObjectNull);
            return;
        }
        w_.U8(kObjectString);
        w_.I32(NewId());
        if (IsValidUtf8(*s)) {
            w_.Lps(*s);
        } else {
            w_.Lps(SanitizeUtf8(*s));
        }
    }

    void WriteEnum(const EnumDesc& type, std::int32_t value) {
        // A value type gets a fresh negative id and leaves the last-object memory alone.
        const std::int32_t id = -counter_++;
        std::int32_t& meta = MetadataId(&type, 1);
        if (meta != 0) {
            w_.U8(kClassWithId);
            w_.I32(id);
            w_.I32(meta);
        } else {
            meta = id;
            w_.U8(kClassWithMembersAndTypes);
            w_.I32(id);
            w_.Lps(type.name);
            w_.I32(1);
            w_.Lps(kEnumValueMember);
            w_.U8(kPrimitive);
            w_.U8(kInt32);
            w_.I32(libraryId_);
        }
        w_.I32(value);
    }

    void WriteReference(Pending::Kind kind, const void* object, const ClassDesc* type,
                        const ListOps* ops) {
        const std::int32_t id = NewId();
        queue_.push_back({kind, id, object, type, ops});
        w_.U8(kMemberReference);
        w_.I32(id);
    }

    void WriteList(const Pending& p) {
        EnsureLibrary();
        std::int32_t& meta = MetadataId(p.type, 2);
        if (meta != 0) {
            w_.U8(kClassWithId);
            w_.I32(p.id);
            w_.I32(meta);
        } else {
            meta = p.id;
            w_.U8(kSystemClassWithMembersAndTypes);
            w_.I32(p.id);
            if (!CachedHeaderFor(*p.type, 2)) WriteListHeader(*p.type);
        }
        WriteListValues(p);
    }

    void WriteListHeader(const ClassDesc& element) {
        w_.Lps(ListTypeName(element));
        w_.I32(3);
        w_.Lps("_items");
        w_.Lps("_size");
        w_.Lps("_version");
        w_.U8(kClass);
        w_.U8(kPrimitive);
        w_.U8(kPrimitive);
        arrayName_.assign(element.name()).append("[]");
        w_.Lps(arrayName_);
        w_.I32(libraryId_);
        w_.U8(kInt32);
        w_.U8(kInt32);
        RememberHeader(element, 2);
    }

    void WriteListValues(const Pending& p) {
        const std::size_t size = p.ops->size(p.object);
        const std::int32_t itemsId =
            size == 0 ? EmptyArrayId(*p.type) : NewIdQueued(Pending::Kind::Array, p);
        w_.U8(kMemberReference);
        w_.I32(itemsId);
        w_.I32(static_cast<std::int32_t>(size));
        w_.I32(static_cast<std::int32_t>(size));  // _version: one per Add
    }

    std::int32_t NewIdQueued(Pending::Kind kind, const Pending& from) {
        const std::int32_t id = NewId();
        queue_.push_back({kind, id, from.object, from.type, from.ops});
        return id;
    }

    void WriteArray(const Pending& p) {
        const std::size_t size = p.object == nullptr ? 0 : p.ops->size(p.object);
        const std::int32_t capacity = AddedCapacity(size);
        w_.U8(kBinaryArray);
        w_.I32(p.id);
        w_.U8(0);  // single-dimensional
        w_.I32(1);
        w_.I32(capacity);
        w_.U8(kClass);
        w_.Lps(p.type->name());
        w_.I32(libraryId_);
        if (size != 0) {
            const auto* element = static_cast<const unsigned char*>(p.ops->at(p.object, 0));
            for (std::size_t i = 0; i < size; ++i, element += p.ops->elementSize) {
                WriteReference(Pending::Kind::Object, element, p.type, nullptr);
            }
        }
        WriteNullRun(static_cast<std::int64_t>(capacity) - static_cast<std::int64_t>(size));
    }

    void WriteNullRun(std::int64_t n) {
        if (n <= 0) return;
        if (n == 1) {
            w_.U8(kObjectNull);
        } else if (n < 256) {
            w_.U8(kObjectNullMultiple256);
            w_.U8(static_cast<std::uint8_t>(n));
        } else {
            w_.U8(kObjectNullMultiple);
            w_.I32(static_cast<std::int32_t>(n));
        }
    }

    std::string_view library_;
    ByteWriter w_;
    std::string arrayName_;
    std::size_t headerStart_ = 0;
    std::int32_t counter_ = 1;
    std::int32_t libraryId_ = 0;
    const ClassDesc* prevEmptyArray_ = nullptr;
    std::vector<Pending>& queue_;
    std::vector<Metadata>& metadata_;
    std::vector<std::pair<const ClassDesc*, std::int32_t>>& emptyArrays_;
    std::vector<std::pair<const ClassDesc*, std::string>>& listNames_;
    std::vector<CachedHeader>& headers_;
};

}  // namespace

void Encode(const ClassDesc& type, const void* object, std::string_view library,
            std::vector<std::uint8_t>& out) {
    thread_local WriterScratch scratch;
    Writer(library, out, scratch).Run(type, object);
    if (scratch.queue.capacity() > (1u << 14)) scratch = WriterScratch{};
}

}  // namespace host::nrbf
