#pragma once

#include <string>
#include <typeinfo>

namespace VOQ::Util::Helpers {

/// The readable full name of a type as the compiler spells it, namespaces included
/// ("VOQ::Log::VOQDebug", "std::vector<int, std::allocator<int> >").
std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

}  // namespace VOQ::Util::Helpers
