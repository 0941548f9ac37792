#include <cstdio>

#include "app/version.h"

int main() {
  std::printf("dravoline %s\n", dravoline::version());
  return 0;
}
