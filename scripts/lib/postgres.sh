# A private PostgreSQL server for the tests, on a free loopback port, reached through ODBC. It tells them where it is:
#
#   ZENTYR_PG_DSN                        an ODBC data source for it, which holds no logon
#   ZENTYR_PG_PORT, ZENTYR_PG_DATABASE   the same, for connecting through the driver "PostgreSQL Unicode"
#   ZENTYR_PG_USER, ZENTYR_PG_PASSWORD   the database's owner. The password has characters that need escaping.
#   ZENTYR_PG_DOWN_DSN                   a data source like the first on a port where no server listens
#   ZENTYR_BROKEN_DRIVER_DSN             a data source whose driver's library cannot be loaded

# The server refuses to run as root.
as_postgres_owner() {
    if [ "$(id -u)" = 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

postgres_tool() {
    local tools
    tools=$(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
    as_postgres_owner "$tools/$1" "${@:2}"
}

make_postgres() {
    local folder=$postgres_folder
    [ "$(id -u)" != 0 ] || chown postgres "$folder"
    postgres_tool initdb --pgdata "$folder/data" --username admin --auth-local trust --auth-host scram-sha-256 \
        --encoding UTF8 --locale C.UTF-8 --no-sync &&
        postgres_tool pg_ctl start --pgdata "$folder/data" --log "$folder/server.log" --wait \
            --options "-h 127.0.0.1 -p $ZENTYR_PG_PORT -k $folder -c fsync=off" &&
        postgres_tool psql --host "$folder" --port "$ZENTYR_PG_PORT" --username admin --dbname postgres \
            --set ON_ERROR_STOP=1 <<SQL
CREATE USER $ZENTYR_PG_USER CREATEDB PASSWORD \$text\$$ZENTYR_PG_PASSWORD\$text\$;
CREATE DATABASE $ZENTYR_PG_DATABASE OWNER $ZENTYR_PG_USER;
SQL
}

start_postgres() {
    postgres_folder=$(mktemp -d /tmp/zentyr-postgres.XXXXXX)
    export ZENTYR_PG_DSN=ZentyrTests ZENTYR_PG_DATABASE=reports ZENTYR_PG_USER=reporter ZENTYR_PG_PASSWORD ZENTYR_PG_PORT
    ZENTYR_PG_PASSWORD="a;b='c\"{d}%41+$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')"
    ZENTYR_PG_PORT=$(python3 -c 'import socket; print(socket.create_server(("127.0.0.1", 0)).getsockname()[1])')

    # A data source over a SQLite file beside it, for the tests of exports into a data source's tables.
    export ZENTYR_SQLITE_DSN=ZentyrSqliteExports
    # And two that fail, for the tests of what the user is told when a server is down or a driver cannot be loaded.
    export ZENTYR_PG_DOWN_DSN=ZentyrTestsDown ZENTYR_BROKEN_DRIVER_DSN=ZentyrBrokenDriver
    local closed_port
    closed_port=$(python3 -c 'import socket; print(socket.create_server(("127.0.0.1", 0)).getsockname()[1])')
    export ODBCINI=$postgres_folder/odbc.ini
    cat >"$ODBCINI" <<INI
[$ZENTYR_PG_DSN]
Driver = PostgreSQL Unicode
Servername = 127.0.0.1
Port = $ZENTYR_PG_PORT
Database = $ZENTYR_PG_DATABASE

[$ZENTYR_SQLITE_DSN]
Driver = SQLite3
Database = $postgres_folder/exports.db

[$ZENTYR_PG_DOWN_DSN]
Driver = PostgreSQL Unicode
Servername = 127.0.0.1
Port = $closed_port
Database = $ZENTYR_PG_DATABASE

[$ZENTYR_BROKEN_DRIVER_DSN]
Driver = $postgres_folder/no-such-driver.so
Database = $ZENTYR_PG_DATABASE
INI
    if ! quietly "$root/build/postgres.log" make_postgres; then
        stop_postgres
        die "Could not start PostgreSQL"
    fi
}

stop_postgres() {
    [ -n "${postgres_folder:-}" ] || return 0
    postgres_tool pg_ctl stop --pgdata "$postgres_folder/data" --mode immediate >/dev/null 2>&1 || true
    rm -rf "$postgres_folder"
    postgres_folder=
}
