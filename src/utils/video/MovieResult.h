#pragma once
// Result codes of the movie writers: 0 for success and one failure code for
// everything else, with the details in the writer's last error text.

#include <cstdint>

typedef int32_t HMRESULT;

constexpr HMRESULT HM_S_OK = 0;
constexpr HMRESULT HM_E_FAIL = static_cast<HMRESULT>(0x80004005u);
