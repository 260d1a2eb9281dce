#pragma once
// A record of the serialiser's own tests, with every member kind: two enums (the second
// reuses the first's metadata), a nested class, two lists. tests/interop/SaveInterop.cs
// declares the same classes for Mono.
#include <optional>
#include <string>
#include <vector>

#include "host/storage/nrbf/Description.h"

namespace nrbf_test {

using host::nrbf::ClassBuilder;
using host::nrbf::ClassDesc;

enum class Mood : int32_t { Calm = 0, Angry = 3 };
inline constexpr host::nrbf::EnumName kMoodNames[] = {{0, "Calm"}, {3, "Angry"}};
inline const host::nrbf::EnumDesc kMood{"Mood", kMoodNames};

struct Leaf {
    int32_t n = 0;
    std::optional<std::string> tag;
    bool operator==(const Leaf&) const = default;
    static const ClassDesc& NrbfClass() {
        static const auto d =
            ClassBuilder<Leaf>("Leaf").Int32("n", &Leaf::n).String("tag", &Leaf::tag).Build();
        return d;
    }
};

struct Node {
    int32_t id = 0;
    Mood first = Mood::Calm;
    Mood second = Mood::Calm;
    Leaf leaf;
    std::vector<Leaf> leaves;
    std::vector<Leaf> more;
    bool flag = false;
    bool operator==(const Node&) const = default;
    static const ClassDesc& NrbfClass() {
        static const auto d = ClassBuilder<Node>("Node")
                                  .Int32("id", &Node::id)
                                  .Enum("first", &Node::first, kMood)
                                  .Enum("second", &Node::second, kMood)
                                  .Class("leaf", &Node::leaf, Leaf::NrbfClass())
                                  .List("leaves", &Node::leaves, Leaf::NrbfClass())
                                  .List("more", &Node::more, Leaf::NrbfClass())
                                  .Bool("flag", &Node::flag)
                                  .Build();
        return d;
    }
};

inline Node Sample() {
    Node n;
    n.id = -7;
    n.first = Mood::Angry;
    n.second = static_cast<Mood>(42);  // unnamed values travel as they are
    n.leaf = {1, "x"};
    n.leaves = {{2, std::nullopt}, {3, ""}, {4, "\xE2\x82\xAC"}, {5, "e"}, {6, "f"}};
    n.flag = true;
    return n;
}

}  // namespace nrbf_test
