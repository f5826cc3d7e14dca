// What a click waits for while a verse is held and the desktop's services misbehave: the time
// from an event posted to the window thread (as a click is) until it has been handled, with the
// hold's own look (Busy and Away) in the handler. The desktop services are the real ones, on a
// private bus where stand-ins own every name the monitor follows:
//   Quiet   - no stand-ins at all (the floor: the event loop and the look alone);
//   Hung    - every stand-in owns its name and never answers;
//   Late    - every stand-in answers after 2 seconds;
//   Flood   - the stand-ins answer at once, and a peer floods the screen saver's and the
//             notifications' change signals as fast as the bus takes them.
// A click comes every 10 ms for 3 seconds (the late answers come among them); the time is the
// mean wait of a click, worst_ms the longest, start_ms what the services' start took on the
// window thread. The goal is 50 ms at worst with every service hung, and no figure far from the
// floor's. Not run in CI.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/qt/qtservices.h"

namespace {

enum class Mode { Quiet, Hung, Late, Flood };

// Every call is answered with `true` (the wrong type for some, which says nothing), late, or never.
class StandIn : public QDBusVirtualObject {
public:
    explicit StandIn(Mode mode) : m_mode(mode) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (m_mode == Mode::Hung)
            return true;
        QDBusMessage reply = message.createReply();
        reply.setArguments({QVariant::fromValue(QDBusVariant(false))});
        if (m_mode == Mode::Late) {
            QDBusConnection bus = connection;
            QTimer::singleShot(2000, [bus, reply]() mutable { bus.send(reply); });
            return true;
        }
        return connection.send(reply);
    }

private:
    Mode m_mode;
};

const struct {
    const char* name;
    const char* path;
} kServices[] = {
    {"org.freedesktop.Notifications", "/org/freedesktop/Notifications"},
    {"org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"},
    {"org.xfce.Xfconf", "/org/xfce/Xfconf"},
    {"org.gnome.SessionManager", "/org/gnome/SessionManager"},
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
    {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core"},
};

// Sends change signals from the stand-ins' own connection until stopped.
class Flooder : public QThread {
public:
    explicit Flooder(QDBusConnection bus) : m_bus(bus) {}
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};

protected:
    void run() override
    {
        bool active = false;
        while (!stop) {
            QDBusMessage saver = QDBusMessage::createSignal("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged");
            saver.setArguments({active = !active});
            QDBusMessage inhibited = QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.DBus.Properties",
                                                                "PropertiesChanged");
            inhibited.setArguments({QStringLiteral("org.freedesktop.Notifications"),
                                    QVariant::fromValue(QVariantMap{{"Inhibited", active}}), QStringList()});
            m_bus.send(saver);
            m_bus.send(inhibited);
            sent += 2;
            if (sent % 200 == 0)
                QThread::usleep(1000);  // about 200 000 signals a second at most; the bus sets the pace
        }
    }

private:
    QDBusConnection m_bus;
};

QString g_address;

void BM_ClickWhileHeld(benchmark::State& state)
{
    const Mode mode = static_cast<Mode>(state.range(0));
    static int run = 0;
    const QString fakesName = QStringLiteral("standins-%1").arg(++run);
    QThread answers;
    answers.start();
    std::vector<std::unique_ptr<StandIn>> objects;
    QDBusConnection fakes = QDBusConnection::connectToBus(g_address, fakesName);
    if (mode != Mode::Quiet) {
        for (const auto& s : kServices) {
            objects.push_back(std::make_unique<StandIn>(mode));
            objects.back()->moveToThread(&answers);
            fakes.registerVirtualObject(s.path, objects.back().get());
            fakes.registerService(s.name);
        }
    }
    std::unique_ptr<Flooder> flooder;
    if (mode == Mode::Flood) {
        flooder = std::make_unique<Flooder>(fakes);
        flooder->start();
    }

    long looks = 0;
    {
        // The services as the program has them; their start is on the window thread too.
        QtDesktopServices services;
        QElapsedTimer start;
        start.start();
        // Its word of a change goes to no live window here: the look runs in the timed handler.
        services.WatchUser(reinterpret_cast<HWND>(1), WM_USER + 1, 5 * 60000);
        state.counters["start_ms"] = start.nsecsElapsed() / 1e6;
        double worst = 0;
        for (auto _ : state) {
            // A click every 10 ms, for long enough that the late answers come among them.
            QElapsedTimer between;
            between.start();
            while (between.elapsed() < 10)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            bool handled = false;
            QElapsedTimer clock;
            clock.start();
            QTimer::singleShot(0, [&] {
                looks += services.Busy() != UserBusy::No || services.Away();
                handled = true;
            });
            while (!handled)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const double seconds = clock.nsecsElapsed() / 1e9;
            worst = std::max(worst, seconds * 1000);
            state.SetIterationTime(seconds);
        }
        state.counters["worst_ms"] = worst;
        services.WatchUser(nullptr, 0, 0);
    }
    if (flooder) {
        flooder->stop = true;
        flooder->wait();
        state.counters["signals_sent"] = static_cast<double>(flooder->sent);
    }
    state.counters["held_looks"] = static_cast<double>(looks);
    for (const auto& s : kServices)
        fakes.unregisterObject(s.path);
    QDBusConnection::disconnectFromBus(fakesName);
    answers.quit();
    answers.wait();
}
BENCHMARK(BM_ClickWhileHeld)
    ->ArgName("mode")
    ->Arg(static_cast<int>(Mode::Quiet))
    ->Arg(static_cast<int>(Mode::Hung))
    ->Arg(static_cast<int>(Mode::Late))
    ->Arg(static_cast<int>(Mode::Flood))
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A bus of the benchmark's own, which the real services take for the session's.
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000)) {
        std::fprintf(stderr, "presence_bench: no dbus-daemon\n");
        return 1;
    }
    g_address = QString::fromUtf8(daemon.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", g_address.toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    daemon.terminate();
    daemon.waitForFinished(5000);
    return 0;
}
