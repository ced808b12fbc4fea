// The smallest program with notchbar's libraries: it writes one line and ends. What notchbar
// takes from its start to its first line is measured against it (first_line_bench).

#include <unistd.h>

int main() {
  constexpr char kLine[] = "{\"type\":\"ready\"}\n";
  return ::write(1, kLine, sizeof kLine - 1) == static_cast<ssize_t>(sizeof kLine - 1) ? 0 : 1;
}
