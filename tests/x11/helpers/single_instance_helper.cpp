// A stand-in for a Veltaro start: claims the instance in the folder given as the argument
// (the default folder for no argument), then prints "signalled", "no answer", "unsafe
// folder", or "running" (or "not listening: REASON") followed by one "reopen" line per later
// start. SIGTERM and SIGINT quit it as they quit Veltaro.
#include "platform/common/quit_signals.h"
#include "platform/common/single_instance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Claims before the application exists, as Veltaro does.
    veltaro::SingleInstance instance(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                              : veltaro::SingleInstance::defaultFolder());
    switch (instance.claim()) {
    case veltaro::SingleInstance::Claim::signalled:
        std::puts("signalled");
        return 0;
    case veltaro::SingleInstance::Claim::noAnswer:
        std::puts("no answer");
        return 1;
    case veltaro::SingleInstance::Claim::unsafeFolder:
        std::puts("unsafe folder");
        return 1;
    case veltaro::SingleInstance::Claim::running:
        break;
    }
    QCoreApplication app(argc, argv);
    veltaro::quitOnTerminationSignals();
    if (const auto problem = instance.listen([] {
            std::puts("reopen");
            std::fflush(stdout);
        }))
        std::printf("not listening: %s\n", problem->c_str());
    else
        std::puts("running");
    std::fflush(stdout);
    return app.exec();
}
