// A stand-in for a Veltaro start: claims the instance in the folder given as the argument,
// then prints "signalled", "no answer", or "running" followed by one "reopen" line per
// later start.
#include "platform/x11/single_instance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    veltaro::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    switch (instance.claim()) {
    case veltaro::SingleInstance::Claim::signalled:
        std::puts("signalled");
        return 0;
    case veltaro::SingleInstance::Claim::noAnswer:
        std::puts("no answer");
        return 1;
    case veltaro::SingleInstance::Claim::running:
        break;
    }
    if (!instance.listen([] {
            std::puts("reopen");
            std::fflush(stdout);
        }))
        return 2;
    std::puts("running");
    std::fflush(stdout);
    return app.exec();
}
