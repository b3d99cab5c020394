#include "banka_command.h"
#include "db_commands.h"
#include "import_command.h"
#include "isdoc_command.h"
#include "migrate_command.h"
#include "root_lock.h"
#include "servis_command.h"
#include "util/time_zone.h"
#include "vyhodnoceni_command.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

// Entry point of brix-db. It reads the command line and takes the data root's shared lock when the
// second word names an existing directory. It then dispatches on the first word to one command
// handler. Anything not matched goes to the general run, with both outputs written as UTF-8.
int main(int argc, char** argv) {
    brix::settleLocalTimeZone();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // Drops the program's own path, so args[0] is the command name and args[1] the root.
    args.removeFirst();
    QTextStream out(stdout), err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    // Every run on a data root holds the root's shared lock while it works there.
    std::unique_ptr<brix::RootLock> zamek;
    // The lock is taken only when args[1] is an existing directory and the command is neither init
    // nor migrate. It stays held until main returns, because zamek lives to the end.
    if (args.size() > 1 && QFileInfo(args[1]).isDir() && args[0] != QLatin1String("init") &&
        args[0] != QLatin1String("migrate"))
        zamek = std::make_unique<brix::RootLock>(args[1]);
    if (!args.isEmpty() && args[0] == QLatin1String("check"))
        return brix::admin::runCheckCommand(args.mid(1), zamek.get(), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("stats"))
        return brix::admin::runStatsCommand(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("backup"))
        return brix::admin::runBackupCommand(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("migrate"))
        return brix::admin::runMigrateCommand(args.mid(1), out, err);
    // Only the ISDOC forms of "doklad" are sent here; every other "doklad" command line falls
    // through to the general run.
    if (args.size() > 1 && args[0] == QLatin1String("doklad") &&
        brix::admin::jePrikazIsdoc(args.mid(1)))
        return brix::admin::runIsdocCommand(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("vyhodnoceni"))
        return brix::admin::runVyhodnoceniCommand(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("import-vyrobku"))
        return brix::admin::runImportVyrobkuCommand(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("import-gpc"))
        return brix::admin::runImportGpcCommand(args.mid(1), out, err);
    return brix::admin::run(args, out, err);
}
