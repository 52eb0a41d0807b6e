#include "utils/UUID.h"

#include "utils/Random.h"

#include <chrono>

namespace utils {

std::string UUID::uuid() {
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
    const auto low = static_cast<uint32_t>(ms);
    std::string id(36, '0');
    for (int i = 0; i < 8; ++i) id[i] = hex[(low >> (28 - 4 * i)) & 0xF];
    for (int i = 8; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) id[i] = '-';
        else if (i == 14) id[i] = '4';
        else if (i == 19) id[i] = hex[int(randomUnit() * 4) ^ 8];
        else id[i] = hex[int(randomUnit() * 16) ^ 8];
    }
    return id;
}

} // namespace utils
