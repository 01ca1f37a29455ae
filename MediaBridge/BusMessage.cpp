/*
 * Turns variants and string-keyed dictionaries of a D-Bus message into BusValue trees. A variant
 * holding a dictionary calls the dictionary reader, which calls the variant reader for each entry,
 * so nesting is followed by recursion. All readers advance the message's one read position, so
 * calls must follow the order of its contents. After a false result the position may be left
 * inside a container, and reading must not go on from there.
 */
#include "MediaBridge/BusMessage.h"

#include <systemd/sd-bus.h>

#include <cstdlib>

namespace korvel::media {
namespace {

// Reads the basic value of type `type` that the read position is at.
bool readBasic(sd_bus_message* message, char type, BusValue& value)
{
    value.type = type;
    // sd-bus writes through an untyped pointer, so each case needs a variable of exactly the width
    // of its wire type. Integers are then widened to 64 bits, keeping their signedness.
    switch (type) {
    case 'y': {
        std::uint8_t number = 0;
        if (sd_bus_message_read_basic(message, type, &number) < 0)
            return false;
        value.value = std::uint64_t{number};
        return true;
    }
    case 'n': {
        std::int16_t number = 0;
        if (sd_bus_message_read_basic(message, type, &number) < 0)
            return false;
        value.value = std::int64_t{number};
        return true;
    }
    case 'q': {
        std::uint16_t number = 0;
        if (sd_bus_message_read_basic(message, type, &number) < 0)
            return false;
        value.value = std::uint64_t{number};
        return true;
    }
    case 'i': {
        std::int32_t number = 0;
        if (sd_bus_message_read_basic(message, type, &number) < 0)
            return false;
        value.value = std::int64_t{number};
        return true;
    }
    case 'u': {
        std::uint32_t number = 0;
        if (sd_bus_message_read_basic(message, type, &number) < 0)
            return false;
        value.value = std::uint64_t{number};
        return true;
    }
    case 'x': {
        std::int64_t number = 0;
        if (sd_bus_message_read_basic(message, type, &number) < 0)
            return false;
        value.value = number;
        return true;
    }
    case 't': {
        std::uint64_t number = 0;
        if (sd_bus_message_read_basic(message, type, &number) < 0)
            return false;
        value.value = number;
        return true;
    }
    case 'd': {
        double number = 0;
        if (sd_bus_message_read_basic(message, type, &number) < 0)
            return false;
        value.value = number;
        return true;
    }
    case 'b': {
        // sd-bus stores a boolean as an int; a C++ bool here would be overrun.
        int flag = 0;
        if (sd_bus_message_read_basic(message, type, &flag) < 0)
            return false;
        value.value = flag != 0;
        return true;
    }
    case 's':
    case 'o':
    case 'g': {
        const char* text = nullptr;
        if (sd_bus_message_read_basic(message, type, &text) < 0)
            return false;
        // The text belongs to the message, so it is copied to outlive it.
        value.value = std::string(text ? text : "");
        return true;
    }
    default:
        // Other one-letter kinds are stepped over and leave an empty value of type 0, which still
        // counts as success.
        value.type = 0;
        return sd_bus_message_skip(message, std::string(1, type).c_str()) >= 0;
    }
}

} // namespace

bool readBusVariant(sd_bus_message* message, BusValue& value)
{
    // Clears what the caller passed in, so a skipped kind cannot leave an earlier value behind.
    value = BusValue{};
    char type = 0;
    const char* peeked = nullptr;
    // The peek gives 0 when nothing is left to read, which fails here like any type other than a
    // variant.
    if (sd_bus_message_peek_type(message, &type, &peeked) <= 0 || type != 'v' || !peeked)
        return false;
    const std::string signature = peeked; // of the value inside the variant
    if (sd_bus_message_enter_container(message, 'v', signature.c_str()) <= 0)
        return false;
    bool ok = true;
    if (signature == "as") {
        char** list = nullptr;
        // The list and each string in it are allocated for the caller, so both are freed below,
        // strings first.
        ok = sd_bus_message_read_strv(message, &list) >= 0;
        std::vector<std::string> names;
        for (char** item = list; item && *item; ++item) {
            names.emplace_back(*item);
            std::free(*item);
        }
        std::free(list);
        value.type = 'a';
        value.value = std::move(names);
    } else if (signature == "a{sv}") {
        auto dict = std::make_shared<BusDict>();
        ok = readBusDict(message, *dict);
        value.type = 'e';
        // Held by shared pointer, so copies of the value share one read-only dictionary.
        value.value = std::shared_ptr<const BusDict>(std::move(dict));
    } else if (signature.size() == 1) {
        ok = readBasic(message, signature[0], value);
    } else {
        // A container the bridge does not read.
        ok = sd_bus_message_skip(message, signature.c_str()) >= 0;
    }
    // Leaving a container fails while part of it is unread, which is why even unwanted contents
    // are skipped above.
    return ok && sd_bus_message_exit_container(message) >= 0;
}

// Adds to `dict` without clearing it. On failure the entries read so far remain, so a caller that
// wants all or nothing must clear it.
bool readBusDict(sd_bus_message* message, BusDict& dict)
{
    if (sd_bus_message_enter_container(message, 'a', "{sv}") <= 0)
        return false;
    for (;;) {
        // Gives 0 at the end of the array and a negative number on an error, so the two must be
        // told apart.
        const int entered = sd_bus_message_enter_container(message, 'e', "sv");
        if (entered < 0)
            return false;
        if (entered == 0)
            break;
        const char* key = nullptr;
        if (sd_bus_message_read_basic(message, 's', &key) < 0)
            return false;
        BusValue value;
        if (!readBusVariant(message, value))
            return false;
        // When a key occurs twice, the later value wins.
        dict.insert_or_assign(std::string(key), std::move(value));
        if (sd_bus_message_exit_container(message) < 0)
            return false;
    }
    return sd_bus_message_exit_container(message) >= 0;
}

} // namespace korvel::media
