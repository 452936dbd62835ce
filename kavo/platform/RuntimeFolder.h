// The runtime folder of a run without a desktop session.
#pragma once

#include <string>

namespace kavo::platform {

// Qt's start looks up the session's runtime folder (XDG_RUNTIME_DIR); when there is none, or
// it is not a 0700 folder of ours, Qt warns on standard error and makes one under the
// temporary folder that stays behind. A command-line run shares nothing with a session, so
// it gets a private folder of its own instead, removed when this object goes. Where the
// system has no such folder, nothing is done.
class PrivateRuntimeFolder {
  public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

  private:
    std::string path_;  // empty: the session's folder serves, or none could be made
};

}  // namespace kavo::platform
