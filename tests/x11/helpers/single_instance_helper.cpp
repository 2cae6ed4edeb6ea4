// A stand-in for a Veltaro start: claims the instance in the folder given as the argument
// (the default folder for no argument), asking a running one to reopen or, with --look-up
// first, to look up; then prints "signalled", "no answer", "unsafe folder", or "running" (or
// "not listening: REASON") followed by one "reopen" or "look-up" line per later start.
// SIGTERM and SIGINT quit it as they quit Veltaro.
#include "platform/common/quit_signals.h"
#include "platform/common/single_instance.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    using Request = veltaro::SingleInstance::Request;
    const bool lookUp = argc > 1 && std::strcmp(argv[1], "--look-up") == 0;
    const int folderArgument = lookUp ? 2 : 1;
    // Claims before the application exists, as Veltaro does.
    veltaro::SingleInstance instance(argc > folderArgument
                                         ? QString::fromLocal8Bit(argv[folderArgument])
                                         : veltaro::SingleInstance::defaultFolder());
    switch (instance.claim(lookUp ? Request::lookUp : Request::reopen)) {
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
    if (const auto problem = instance.listen([](Request request) {
            std::puts(request == Request::lookUp ? "look-up" : "reopen");
            std::fflush(stdout);
        }))
        std::printf("not listening: %s\n", problem->c_str());
    else
        std::puts("running");
    std::fflush(stdout);
    return app.exec();
}
