#pragma once
// The tests' own database server: on first use a PostgreSQL cluster is made in a temporary
// folder (initdb) and started there (pg_ctl) on a Unix socket of that folder, with no TCP port;
// each test group gets a fresh database of it. A guardian shell started beside the tests stops
// the server and removes the folder when the test program ends, however it ends (the guardian
// reads a pipe that closes with the program).
//
// Run as root (a container), the server runs as the system's "postgres" user, since the server
// refuses root.
#include "database.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace brix::test {

class TestServer {
public:
    static TestServer& instance() {
        static TestServer server;
        return server;
    }

    bool running() const { return running_; }
    const QString& failure() const { return failure_; }

    // A new empty database; answers its connection string (empty, with `error` told, when it
    // cannot be made).
    QString newDatabase(QString* error = nullptr) {
        const QString name = QStringLiteral("t%1_%2").arg(getpid()).arg(++databases_);
        PGconn* c = PQconnectdb(conninfo(QStringLiteral("postgres")).toUtf8().constData());
        const QByteArray sql =
            "CREATE DATABASE " + name.toUtf8() + " TEMPLATE template0 ENCODING 'UTF8'";
        PGresult* r = PQexec(c, sql.constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok && error) *error = QString::fromUtf8(PQerrorMessage(c));
        PQclear(r);
        PQfinish(c);
        return ok ? conninfo(name) : QString();
    }

    QString conninfo(const QString& database) const {
        return QStringLiteral("host=%1 dbname=%2 user=brix").arg(socketDir_, database);
    }

    // Runs SQL as the server's superuser on a database (a connection string); false on error.
    bool admin(const QString& database, const QString& sql, QString* value = nullptr) const {
        PGconn* c = PQconnectdb(database.toUtf8().constData());
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        const bool ok =
            PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (ok && value && PQntuples(r) > 0) *value = QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
        PQfinish(c);
        return ok;
    }

private:
    TestServer() {
        const QString bin = serverBin();
        if (bin.isEmpty()) {
            failure_ = QStringLiteral("the database server's programs (initdb, pg_ctl) are not "
                                      "installed; scripts/deps.sh installs them");
            return;
        }
        char tmpl[] = "/tmp/brix-pg-XXXXXX";
        if (!mkdtemp(tmpl)) {
            failure_ = QStringLiteral("no temporary folder");
            return;
        }
        dir_ = QString::fromLocal8Bit(tmpl);
        socketDir_ = dir_;
        QString as;
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (!pw) {
                failure_ = QStringLiteral("run as root, the tests need the user postgres");
                return;
            }
            if (chown(tmpl, pw->pw_uid, pw->pw_gid) != 0) {
                failure_ = QStringLiteral("cannot hand the folder to postgres");
                return;
            }
            as = QStringLiteral("runuser -u postgres -- ");
        }
        // The guardian: makes and starts the cluster, says "ready" (or "failed"), then waits for
        // the end of its input, which comes when this program ends, and stops and removes all.
        const QString script =
            QStringLiteral(
                "trap '' INT TERM HUP; d='%1'; b='%2'; as='%3';\n"
                "if $as \"$b/initdb\" -D \"$d/data\" -U brix --auth=trust --no-sync -E UTF8 "
                "--locale=C >\"$d/initdb.log\" 2>&1 && $as \"$b/pg_ctl\" -D \"$d/data\" -w -l "
                "\"$d/server.log\" -o \"-k $d -c listen_addresses= -c fsync=off -c "
                "full_page_writes=off -c synchronous_commit=off -c max_connections=60 -c "
                "shared_buffers=32MB\" start >/dev/null 2>&1; then echo ready; else echo failed; "
                "cat \"$d/initdb.log\" \"$d/server.log\" 2>/dev/null; fi\n"
                "cat >/dev/null\n"
                "$as \"$b/pg_ctl\" -D \"$d/data\" -m immediate stop >/dev/null 2>&1\n"
                "rm -rf \"$d\"\n")
                .arg(dir_, bin, as);
        int toGuardian[2], fromGuardian[2];
        if (pipe2(toGuardian, O_CLOEXEC) != 0 || pipe2(fromGuardian, O_CLOEXEC) != 0) {
            failure_ = QStringLiteral("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toGuardian[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromGuardian[1], STDOUT_FILENO);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
        const QByteArray s = script.toUtf8();
        const char* argv[] = {"/bin/sh", "-c", s.constData(), nullptr};
        pid_t pid = 0;
        const int rc =
            posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        close(toGuardian[0]);
        close(fromGuardian[1]);
        if (rc != 0) {
            failure_ = QStringLiteral("the guardian did not start");
            return;
        }
        // The write end stays open (and is closed on exec of any child) for the program's life.
        guardian_ = toGuardian[1];
        FILE* in = fdopen(fromGuardian[0], "r");
        char line[4096];
        QString said;
        while (in && fgets(line, sizeof line, in)) {
            said += QString::fromLocal8Bit(line);
            if (said.startsWith(QLatin1String("ready")) || said.startsWith(QLatin1String("failed")))
                break;
        }
        if (said.startsWith(QLatin1String("failed")))
            while (in && fgets(line, sizeof line, in))
                said += QString::fromLocal8Bit(line);
        if (in) fclose(in);
        running_ = said.startsWith(QLatin1String("ready"));
        if (!running_) failure_ = QStringLiteral("the server did not start:\n") + said;
    }

    // The folder of initdb and pg_ctl: on the path, or where Debian keeps the newest server.
    static QString serverBin() {
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
        if (!onPath.isEmpty() && QFile::exists(QFileInfo(onPath).dir().filePath("initdb")))
            return QFileInfo(onPath).canonicalPath();
        QDir lib(QStringLiteral("/usr/lib/postgresql"));
        QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& v : versions) {
            const QString bin = lib.filePath(v + QStringLiteral("/bin"));
            if (QFile::exists(bin + QStringLiteral("/pg_ctl"))) return bin;
        }
        return QString();
    }

    QString dir_, socketDir_, failure_;
    bool running_ = false;
    int guardian_ = -1;
    int databases_ = 0;
};

} // namespace brix::test
