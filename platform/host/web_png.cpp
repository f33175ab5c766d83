// The web edition writes no PNG files: the page shows the canvas, and a
// picture of it is the browser's to take. The headless machine's `shot`
// reports this error there.
#include "platform/host/host.h"

namespace host {

std::string SavePng(const TScreenImage&, const std::string& host_path) {
  return host_path + ": the web edition writes no PNG files";
}

}  // namespace host
