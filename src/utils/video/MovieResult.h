#pragma once
// Result codes of the movie writers. The writers keep the shape of the COM
// interfaces they were designed around (0 for success, one failure code for
// everything else, details in the writer's last error text); these are our
// own values, so no platform header is needed.

#include <cstdint>

typedef int32_t HMRESULT;

constexpr HMRESULT HM_S_OK = 0;
constexpr HMRESULT HM_E_FAIL = static_cast<HMRESULT>(0x80004005u);
