#pragma once
// Forward declaration for classes that describe themselves with a static Describe().
namespace host::reflect {
template <class T>
class TypeBuilder;
}
