#pragma once

#include "session.h"

#include <QGuiApplication>

namespace veltaro::test {

// An Xvfb and a QGuiApplication connected to it through xcb.
class XcbApplication {
  public:
    explicit XcbApplication(const std::string& size = "1280x1024x24");

  private:
    VirtualDisplay display_;
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication app_;
};

} // namespace veltaro::test
