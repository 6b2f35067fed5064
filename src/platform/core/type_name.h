#pragma once
#include <string>
#include <typeinfo>

// The readable name of a type ("GameDataManager"), for log lines.
std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return DemangledTypeName(typeid(T));
}
