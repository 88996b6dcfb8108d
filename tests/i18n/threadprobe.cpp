// Child program of tst_translationloader for the worker-thread case: it does
// not link the library but loads it from a worker thread after the
// application object exists, then lets the application thread deliver what
// the library posted.
//
//   threadprobe LIBRARY

#include <QCoreApplication>
#include <QLibrary>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QTranslator>

#ifdef VEL_HAVE_QT_PRIVATE
#include <QtCore/private/qhooks_p.h>
#endif

#include <cstdio>

namespace {

// Every QObject made while the library loads on the worker thread, and which
// of them still live; also the thread each object was made on.
QMutex objectsMutex;
QSet<QObject *> liveFromLoad;
QHash<QObject *, QThread *> creatingThread;
QThread *loadingThread = nullptr;

#ifdef VEL_HAVE_QT_PRIVATE
void addObject(QObject *object)
{
    QMutexLocker locker(&objectsMutex);
    creatingThread.insert(object, QThread::currentThread());
    if (QThread::currentThread() == loadingThread)
        liveFromLoad.insert(object);
}

void removeObject(QObject *object)
{
    QMutexLocker locker(&objectsMutex);
    creatingThread.remove(object);
    liveFromLoad.remove(object);
}
#endif

void report(const char *label, const QCoreApplication &app)
{
    QStringList languages;
    int madeElsewhere = 0;
    QMutexLocker locker(&objectsMutex);
    for (QObject *child : app.children()) {
        if (auto *translator = qobject_cast<QTranslator *>(child)) {
            languages << translator->filePath().section(QLatin1Char('/'), -3, -3);
            if (creatingThread.value(translator, app.thread()) != app.thread())
                ++madeElsewhere;
        }
    }
    std::printf("%s translators=%s winner=%s madeOffThread=%d loadObjectsAlive=%d\n", label,
                qPrintable(languages.join(QLatin1Char(','))),
                qPrintable(QCoreApplication::translate("VelI18nProbe", "which")), madeElsewhere,
                int(liveFromLoad.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
#ifdef VEL_HAVE_QT_PRIVATE
    qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&addObject);
    qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&removeObject);
#else
    std::printf("note no private Qt headers: objects are not tracked\n");
#endif

    QLibrary library(app.arguments().at(1));
    bool loaded = false;
    QThread *worker = QThread::create([&] {
        {
            QMutexLocker locker(&objectsMutex);
            loadingThread = QThread::currentThread();
        }
        loaded = library.load();
        QMutexLocker locker(&objectsMutex);
        loadingThread = nullptr;
    });
    worker->start();
    // The application thread is blocked here, so nothing the library posted
    // can have been delivered while the worker loaded it.
    worker->wait();
    delete worker;
    if (!loaded) {
        std::printf("error %s\n", qPrintable(library.errorString()));
        return 1;
    }
    report("loaded", app);

    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    report("delivered", app);
    return 0;
}
