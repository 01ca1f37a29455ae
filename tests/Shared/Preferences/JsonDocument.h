#pragma once
// The stored JSON document a preferences test starts from.

#include "Core/Json.h"

namespace korvel::test {

inline Json document(const char* text)
{
    return *parseJson(QByteArray(text));
}

} // namespace korvel::test
