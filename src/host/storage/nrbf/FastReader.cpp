// The reader's quick path, for streams in the form BinaryFormatter writes (and Encode
// does): the root first, every other object exactly once and after the record that
// refers to it, class layouts byte for byte like ones the full reader has already
// checked against the same descriptions. Such a stream is read in one pass straight
// into the objects, with no graph in between: that is what makes a warm decode as
// fast as an encode. Anything else (a layout met for the first time, a shared or
// backward reference, a null in a list, a limit approached, any fault) makes it give
// up, and the full reader reads the stream again from the start, so errors, notes and
// limits stay the full reader's alone.
#include <cstring>

#include "host/storage/nrbf/Graph.h"
#include "host/storage/nrbf/Utf8.h"
#include "host/storage/nrbf/Wire.h"

namespace host::nrbf {
namespace {

using namespace wire;

enum class Want : std::uint8_t { Class, List, Array, Element };

// What a referenced id is to become once its record arrives. Entries of earlier streams
// are recognised by their generation and count as free.
struct Expected {
    std::uint32_t gen = 0;
    bool arrived = false;
    Want want = Want::Class;
    std::uint32_t depth = 0;
    std::uint32_t size = 0;           // Array: the list's _size
    void* object = nullptr;           // Class, Element: the object; List, Array: the vector
    const ClassDesc* type = nullptr;  // Class, Element: its class; List, Array: the element's
    const ListOps* ops = nullptr;     // List, Array
};

// One member value of a layout, as the description wants it stored. For a List`1
// layout `role` is 0 (_items), 1 (_size) or 2 (_version).
struct Step {
    std::uint8_t role = 0;  // MemberKind, or the List`1 field
    std::uint8_t binaryType = 0;
    std::int32_t offset = 0;
    const MemberDesc* member = nullptr;
};

// A class layout declared in this stream, with the plan for the last description asked.
struct Layout {
    std::int32_t id = 0;
    const CachedMeta* cached = nullptr;
    const void* planKey = nullptr;
    std::uint8_t planFlavour = 0;
    bool direct = false;  // every value an Int32 or a Boolean stored as it is
    std::uint32_t firstStep = 0;
    std::uint32_t stepCount = 0;
};

struct Plan {
    std::uint32_t firstStep = 0;
    std::uint32_t stepCount = 0;
    bool direct = false;
    std::uint32_t fixedBytes = 0;
};

// Kept per thread between calls, like the full reader's buffers.
struct Scratch {
    std::vector<Expected> expected;
    std::uint32_t gen = 0;
    std::vector<Layout> layouts;
    std::vector<Step> steps;
};

constexpr std::uint8_t kClassFlavour = 0;
constexpr std::uint8_t kListFlavour = 2;

class FastReader {
public:
    FastReader(std::span<const std::uint8_t> bytes, const ReadOptions& options, const Graph& graph,
               Scratch& scratch)
        : p_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          idBound_(2 * static_cast<std::uint64_t>(bytes.size()) + 64),
          options_(options),
          cache_(graph.metaCache),
          s_(scratch) {
        if (++s_.gen == 0) {  // wrapped: no entry may look current
            for (Expected& e : s_.expected) e.gen = 0;
            s_.gen = 1;
        }
        gen_ = s_.gen;
        s_.layouts.clear();
        s_.steps.clear();
    }

    bool Run(const ClassDesc& type, void* object) {
        if (options_.maxDepth < 2 || !Header()) return false;
        for (;;) {
            if (!Need(1)) return false;
            const std::uint8_t code = *p_++;
            bool ok = false;
            switch (code) {
                case kMessageEnd: return p_ == end_ && outstanding_ == 0 && rootDone_;
                case kLibrary: ok = Library(); break;
                case kClassWithId:
                case kClassWithMembersAndTypes:
                case kSystemClassWithMembersAndTypes: ok = ClassRecord(code, type, object); break;
                case kBinaryArray:
                case kArraySingleObject: ok = ArrayRecord(code); break;
                default: return false;
            }
            if (!ok) return false;
        }
    }

private:
    // ---- bytes ----
    bool Need(std::size_t n) const { return static_cast<std::size_t>(end_ - p_) >= n; }
    std::int32_t Read32() {
        const std::uint32_t u = std::uint32_t{p_[0]} | std::uint32_t{p_[1]} << 8 |
                                std::uint32_t{p_[2]} << 16 | std::uint32_t{p_[3]} << 24;
        p_ += 4;
        return static_cast<std::int32_t>(u);
    }
    bool I32(std::int32_t& v) {
        if (!Need(4)) return false;
        v = Read32();
        return true;
    }
    bool Lps(std::string_view& s) {
        std::uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (!Need(1)) return false;
            const std::uint8_t b = *p_++;
            if (shift == 28 && (b & 0xF8) != 0) return false;
            len |= std::uint32_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        if (!Need(len)) return false;
        s = std::string_view(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        return true;
    }

    bool Header() {
        if (!Need(17) || *p_++ != kHeader) return false;
        rootId_ = Read32();
        Read32();  // header id: any
        const std::int32_t major = Read32();
        const std::int32_t minor = Read32();
        return major == 1 && minor == 0;
    }

    // ---- ids ----
    Expected* Entry(std::int32_t id) {
        const std::uint64_t i = id >= 0 ? 2 * static_cast<std::uint64_t>(id)
                                        : 2 * static_cast<std::uint64_t>(-std::int64_t{id}) - 1;
        if (i >= idBound_) return nullptr;
        if (i >= s_.expected.size()) {
            s_.expected.resize(std::min<std::uint64_t>(
                idBound_, std::max<std::uint64_t>(i + 1, 2 * s_.expected.size())));
        }
        return &s_.expected[static_cast<std::size_t>(i)];
    }

    // A record nobody refers to (the root, strings and enum values inline).
    bool Seen(std::int32_t id) {
        Expected* e = Entry(id);
        if (e == nullptr || e->gen == gen_) return false;
        e->gen = gen_;
        e->arrived = true;
        return CountRecord();
    }

    bool Expect(std::int32_t id, Want want, void* object, const ClassDesc* type, const ListOps* ops,
                std::uint32_t depth, std::uint32_t size = 0) {
        Expected* e = Entry(id);
        if (e == nullptr) return false;
        if (e->gen == gen_) {
            // Every empty List of one element class shares one empty array, as in .NET.
            return want == Want::Array && !e->arrived && e->want == Want::Array && e->size == 0 &&
                   size == 0 && e->type == type;
        }
        *e = {gen_, false, want, depth, size, object, type, ops};
        ++outstanding_;
        return true;
    }

    bool Take(std::int32_t id, Expected& out) {
        Expected* e = Entry(id);
        if (e == nullptr || e->gen != gen_ || e->arrived) return false;
        out = *e;  // before the flag is set: a wide read of a narrow store just made stalls
        e->arrived = true;
        --outstanding_;
        return CountRecord();
    }

    bool CountRecord() { return ++records_ < options_.maxObjects; }
    bool CountBuilt(std::uint32_t depth) {
        return depth <= options_.maxDepth && ++built_ <= options_.maxObjects;
    }

    // A stream of ours declares one library; a few more are taken, any more go the full way.
    bool Library() {
        std::int32_t id = 0;
        std::string_view name;
        if (!I32(id) || !Lps(name) || libraryCount_ == std::size(libraries_) || Declared(id)) {
            return false;
        }
        libraries_[libraryCount_++] = id;
        return true;
    }
    bool Declared(std::int32_t id) const {
        for (std::size_t i = 0; i < libraryCount_; ++i)
            if (libraries_[i] == id) return true;
        return false;
    }

    // ---- layouts ----
    bool NewLayout(std::uint8_t code, std::int32_t id, std::uint32_t& index) {
        const auto left = static_cast<std::size_t>(end_ - p_);
        for (const CachedMeta& c : cache_) {
            // Layouts differ early (in the class name), so the first byte sorts most out.
            if (c.code != code || c.bytes.size() > left || c.bytes[0] != *p_ ||
                std::memcmp(p_, c.bytes.data(), c.bytes.size()) != 0) {
                continue;
            }
            for (std::int32_t library : c.libraries)
                if (!Declared(library)) return false;
            p_ += c.bytes.size();
            index = static_cast<std::uint32_t>(s_.layouts.size());
            Layout& l = s_.layouts.emplace_back();
            l.id = id;
            l.cached = &c;
            return true;
        }
        return false;
    }

    bool FindLayout(std::int32_t id, std::uint32_t& index) {
        if (lastLayout_ < s_.layouts.size() && s_.layouts[lastLayout_].id == id) {
            index = lastLayout_;
            return true;
        }
        for (std::uint32_t i = 0; i < s_.layouts.size(); ++i) {
            if (s_.layouts[i].id == id) {
                index = lastLayout_ = i;
                return true;
            }
        }
        return false;
    }

    // The steps for storing a record of this layout as `type`: only from a member map that
    // the full reader checked and kept, with nothing skipped and no untyped member.
    bool PlanFor(std::uint32_t index, const ClassDesc& type, std::uint8_t flavour, Plan& plan) {
        Layout& l = s_.layouts[index];
        if (l.planKey != &type || l.planFlavour != flavour) {
            const CachedMeta::Binding* binding = nullptr;
            for (const CachedMeta::Binding& b : l.cached->bindings) {
                if (b.serial == type.serial() && b.flavour == flavour &&
                    b.skipUnknown == options_.skipUnknownMembers) {
                    binding = &b;
                }
            }
            if (binding == nullptr || binding->map.size() != l.cached->members.size()) return false;
            l.firstStep = static_cast<std::uint32_t>(s_.steps.size());
            l.stepCount = static_cast<std::uint32_t>(binding->map.size());
            l.direct = flavour == kClassFlavour && l.cached->fixedBytes != 0;
            for (std::size_t i = 0; i < binding->map.size(); ++i) {
                const std::int16_t m = binding->map[i];
                if (m < 0 || l.cached->members[i].binaryType == kObject) return false;
                Step step;
                step.role = static_cast<std::uint8_t>(m);
                step.binaryType = l.cached->members[i].binaryType;
                if (flavour == kClassFlavour) {
                    step.member = &type.members()[static_cast<std::size_t>(m)];
                    step.role = static_cast<std::uint8_t>(step.member->kind);
                    step.offset = step.member->offset;
                    if (step.offset < 0) return false;
                    l.direct = l.direct && (step.member->kind == MemberKind::Int32 ||
                                            step.member->kind == MemberKind::Bool);
                }
                s_.steps.push_back(step);
            }
            l.planKey = &type;
            l.planFlavour = flavour;
        }
        plan = {l.firstStep, l.stepCount, l.direct, l.cached->fixedBytes};
        return true;
    }

    bool EnumLayout(std::uint32_t index, const EnumDesc& type) {
        Layout& l = s_.layouts[index];
        if (l.planKey == &type) return true;
        const CachedMeta& c = *l.cached;
        if (c.name != type.name || c.members.size() != 1 || c.members[0].name != kEnumValueMember ||
            c.members[0].binaryType != kPrimitive || c.members[0].primitive != kInt32) {
            return false;
        }
        l.planKey = &type;
        return true;
    }

    // ---- records ----
    bool ClassRecord(std::uint8_t code, const ClassDesc& rootType, void* root) {
        std::int32_t id = 0;
        if (!I32(id)) return false;
        Expected target;
        if (!rootDone_) {
            if (id != rootId_ || !Seen(id)) return false;
            rootDone_ = true;
            target = {gen_, true, Want::Class, 0, 0, root, &rootType, nullptr};
        } else if (!Take(id, target)) {
            return false;
        }
        std::uint32_t layout = 0;
        std::int32_t metaId = 0;
        if (code == kClassWithId ? !(I32(metaId) && FindLayout(metaId, layout))
                                 : !NewLayout(code, id, layout)) {
            return false;
        }
        switch (target.want) {
            case Want::Class:
            case Want::Element: return ClassValues(layout, target);
            case Want::List: return ListValues(layout, target);
            case Want::Array: return false;
        }
        return false;
    }

    bool ClassValues(std::uint32_t layout, const Expected& target) {
        Plan plan;
        if (!CountBuilt(target.depth) || !PlanFor(layout, *target.type, kClassFlavour, plan)) {
            return false;
        }
        auto* base = static_cast<unsigned char*>(target.object);
        if (plan.direct) {
            if (!Need(plan.fixedBytes)) return false;
            const Step* step = &s_.steps[plan.firstStep];
            for (std::uint32_t i = 0; i < plan.stepCount; ++i, ++step) {
                if (step->role == static_cast<std::uint8_t>(MemberKind::Int32)) {
                    const std::int32_t v = Read32();
                    std::memcpy(base + step->offset, &v, sizeof v);
                } else {
                    *reinterpret_cast<bool*>(base + step->offset) = *p_++ != 0;
                }
            }
            return true;
        }
        for (std::uint32_t i = 0; i < plan.stepCount; ++i) {
            // By value: nested layouts may grow the steps.
            const Step step = s_.steps[plan.firstStep + i];
            if (!Value(step, base + step.offset, target.depth)) return false;
        }
        return true;
    }

    bool Value(const Step& step, unsigned char* field, std::uint32_t depth) {
        const MemberDesc& m = *step.member;
        switch (m.kind) {
            case MemberKind::Int32: {
                std::int32_t v = 0;
                if (!I32(v)) return false;
                std::memcpy(field, &v, sizeof v);
                return true;
            }
            case MemberKind::Bool:
                if (!Need(1)) return false;
                *reinterpret_cast<bool*>(field) = *p_++ != 0;
                return true;
            case MemberKind::String:
                return StringValue(*reinterpret_cast<std::optional<std::string>*>(field));
            case MemberKind::Enum: return EnumValue(m, field, step.binaryType == kPrimitive);
            case MemberKind::Class:
                return Reference(Want::Class, field, m.classType, nullptr, depth + 1);
            case MemberKind::List:
                return Reference(Want::List, field, m.classType, m.listOps, depth + 1);
        }
        return false;
    }

    bool StringValue(std::optional<std::string>& out) {
        if (!Need(1)) return false;
        const std::uint8_t code = *p_++;
        if (code == kObjectNull) {
            out.reset();
            return true;
        }
        std::int32_t id = 0;
        std::string_view text;
        if (code != kObjectString || !I32(id) || !Lps(text) || !Seen(id)) return false;
        if (!IsValidUtf8(text)) {
            out = SanitizeUtf8(text);
        } else if (out) {
            out->assign(text);
        } else {
            out.emplace(text);
        }
        return true;
    }

    // An enumeration comes as a bare Int32 or as its own record, as its wire type says.
    bool EnumValue(const MemberDesc& m, unsigned char* field, bool bare) {
        std::int32_t value = 0;
        if (!bare) {
            if (!Need(1)) return false;
            const std::uint8_t code = *p_++;
            std::int32_t id = 0, metaId = 0;
            std::uint32_t layout = 0;
            if (!I32(id)) return false;
            if (code == kClassWithId) {
                if (!I32(metaId) || !FindLayout(metaId, layout)) return false;
            } else if (code != kClassWithMembersAndTypes || !NewLayout(code, id, layout)) {
                return false;
            }
            if (!Seen(id) || !EnumLayout(layout, *m.enumType)) return false;
        }
        if (!I32(value)) return false;
        std::memcpy(field, &value, sizeof value);
        return true;
    }

    bool Reference(Want want, void* object, const ClassDesc* type, const ListOps* ops,
                   std::uint32_t depth) {
        if (!Need(5) || *p_ != kMemberReference) return false;
        ++p_;
        return Expect(Read32(), want, object, type, ops, depth);
    }

    bool ListValues(std::uint32_t layout, const Expected& target) {
        Plan plan;
        if (!CountBuilt(target.depth) || !PlanFor(layout, *target.type, kListFlavour, plan)) {
            return false;
        }
        std::int32_t fields[3] = {0, -1, 0};
        bool haveItems = false;
        for (std::uint32_t i = 0; i < plan.stepCount; ++i) {
            const std::uint8_t role = s_.steps[plan.firstStep + i].role;
            if (role == 0) {
                if (!Need(5) || *p_ != kMemberReference) return false;
                ++p_;
                haveItems = true;
            }
            if (!I32(fields[role])) return false;
        }
        if (!haveItems || fields[1] < 0) return false;
        const auto size = static_cast<std::uint32_t>(fields[1]);
        if (size == 0) target.ops->clear(target.object);
        return Expect(fields[0], Want::Array, target.object, target.type, target.ops, target.depth,
                      size);
    }

    bool ArrayRecord(std::uint8_t code) {
        std::int32_t id = 0, length = 0;
        std::uint8_t elementType = kObject;
        std::string_view elementName;
        if (!I32(id)) return false;
        if (code == kBinaryArray) {
            std::int32_t rank = 0, library = 0;
            if (!Need(1) || *p_++ != 0 || !I32(rank) || rank != 1 || !I32(length) || !Need(1)) {
                return false;
            }
            elementType = *p_++;
            if (elementType == kClass) {
                if (!Lps(elementName) || !I32(library) || !Declared(library)) {
                    return false;
                }
            } else if (elementType != kObject) {
                return false;
            }
        } else if (!I32(length)) {
            return false;
        }
        Expected target;
        if (length < 0 || !Take(id, target) || target.want != Want::Array) return false;
        if (elementType == kClass && elementName != target.type->name()) return false;
        if (static_cast<std::uint32_t>(length) < target.size) return false;
        return Elements(length, target);
    }

    // Element references fill the list in order; nulls may only pad it beyond _size.
    bool Elements(std::int32_t length, const Expected& list) {
        auto* data = list.size == 0
                         ? nullptr
                         : static_cast<unsigned char*>(list.ops->resize(list.object, list.size));
        const std::size_t stride = list.ops->elementSize;
        std::int64_t filled = 0;
        while (filled < length) {
            if (!Need(1)) return false;
            const std::uint8_t code = *p_++;
            if (code == kMemberReference) {
                if (filled >= list.size || !Need(4)) return false;
                if (!Expect(Read32(), Want::Element, data + filled * stride, list.type, nullptr,
                            list.depth + 1)) {
                    return false;
                }
                ++filled;
                continue;
            }
            std::int32_t n = 1;
            if (code == kObjectNullMultiple256) {
                if (!Need(1)) return false;
                n = *p_++;
            } else if (code == kObjectNullMultiple) {
                if (!I32(n)) return false;
            } else if (code != kObjectNull) {
                return false;
            }
            if (filled < list.size || n < 1 || filled + n > length) return false;
            filled += n;
        }
        return true;
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    const std::uint64_t idBound_;
    const ReadOptions& options_;
    const std::vector<CachedMeta>& cache_;
    Scratch& s_;
    std::uint32_t gen_ = 0;
    std::int32_t rootId_ = 0;
    bool rootDone_ = false;
    std::size_t outstanding_ = 0;
    std::size_t records_ = 0;
    std::size_t built_ = 0;
    std::uint32_t lastLayout_ = UINT32_MAX;
    std::int32_t libraries_[4] = {};
    std::size_t libraryCount_ = 0;
};

}  // namespace

bool FastDecode(std::span<const std::uint8_t> bytes, const ClassDesc& type, void* object,
                const ReadOptions& options, const Graph& graph) {
    thread_local Scratch scratch;
    const bool read = FastReader(bytes, options, graph, scratch).Run(type, object);
    constexpr std::size_t kKeep = 1u << 14;
    if (scratch.expected.capacity() > kKeep) {
        std::vector<Expected>().swap(scratch.expected);
    }
    return read;
}

}  // namespace host::nrbf
