// A small program on the DOS layer for the tests that need a whole process:
// the run-time error exit and the faults of DOS_FAULTS.
//   dos_probe runtime-error N   an unchecked I/O error N, two exit procedures
//   dos_probe halt N            Halt(N), two exit procedures
//   dos_probe faults            the results of a create, an open, a write and
//                               DiskFree, one line each
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"

namespace {

int ProbeFaults() {
  dos::TFile file;
  std::printf("create %d\n", file.Create("A.NEU"));
  std::printf("open %d\n", file.Open("C:B.DAT"));
  std::size_t done = 0;
  int code = file.Create("c.log");
  if (code == dos::kOk) code = file.Write("0123456789", 10, done);
  std::printf("write %d %zu\n", code, done);
  std::printf("free %lld\n", static_cast<long long>(dos::DiskFree(0)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  int number = argc > 2 ? std::atoi(argv[2]) : 0;
  return dos::RunMain([&] {
    if (command == "faults") return ProbeFaults();
    dos::AddExitProc([] { std::printf("first added\n"); });
    dos::AddExitProc([] { std::printf("last added\n"); });
    if (command == "runtime-error") dos::Check(number);
    if (command == "halt") dos::Halt(number);
    return 99;
  });
}
