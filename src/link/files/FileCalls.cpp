#include "link/files/FileCalls.h"

#include <unistd.h>

FileCalls& FileCalls::current() {
  static FileCalls calls{&::write};
  return calls;
}
