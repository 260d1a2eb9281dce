/*
 * Gives each object its id and life flag, and passes destruction and persistence requests to the
 * current engine. Weak references share the flag, so they can still read it after the object is
 * gone.
 */
#include "host/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "host/core/ComponentType.h"
#include "host/core/Engine.h"

namespace host {

namespace {
uint64_t nextObjectId = 1;
}

Object::Object() : id_(nextObjectId++), life_(std::make_shared<bool>(true)) {}

Object::~Object() {
    *life_ = false;
}

void Object::Destroy(Object* target, float delay) {
    // Does nothing for a null target or when no engine is current.
    if (!target || !Engine::HasCurrent()) return;
    Engine::Current().RequestDestroy(target, delay);
}

void Object::DontDestroyOnLoad(GameObject* target) {
    if (!target || !Engine::HasCurrent()) return;
    Engine::Current().MakePersistent(target);
}

std::string DemangledName(const std::type_info& ti) {
    int status = 0;
    char* d = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : ti.name();
    // The demangled text is allocated with malloc and already copied into `out`; freeing null is
    // harmless.
    std::free(d);
    // Registered names are bare class names; drop namespaces of the default.
    size_t pos = out.rfind("::");
    // "host::Door" has its last "::" at 4, so the text from 6 on, "Door", is returned.
    return pos == std::string::npos ? out : out.substr(pos + 2);
}

}  // namespace host
