#pragma once

namespace dravoline {
const char* version();
}  // namespace dravoline
