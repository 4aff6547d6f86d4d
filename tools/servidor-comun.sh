# Sourced by tools/db-server and tools/db-cluster: what both need to place a private server.

# A folder of this user's own under a shared one, refused when someone else planted it.
carpeta_propia() {
    local c=$1
    mkdir -p -m 0700 "$c"
    if [[ -L $c || ! -O $c ]]; then
        echo "$c is not a folder of $(id -un)'s own" >&2; exit 1
    fi
    chmod 0700 "$c"
}

# Below the kernel's range for outgoing connections: a port that a client socket holds, even
# in TIME_WAIT after a test's connection closed, cannot be listened on, and no connection
# attempt shows it as taken.
puerto_libre() {
    local p bajo=32768 alto
    read -r bajo alto < /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
    local desde=10000 hasta=$(( bajo - 1 ))
    if (( hasta - desde < 1000 )); then desde=$(( alto + 1 )); hasta=65535; fi
    for _ in $(seq 1 50); do
        p=$(( desde + (RANDOM * 32768 + RANDOM) % (hasta - desde + 1) ))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
            echo "$p"; return 0
        fi
    done
    echo "no free port found" >&2; return 1
}

# The program's user on a server whose root logs in through the socket; its password is kept
# in `archivo_clave` (0600) and made on first use.
crear_usuario() {
    local archivo_clave=$1 usuario=$2
    shift 2
    local clave
    if [[ -f $archivo_clave ]]; then
        clave=$(cat "$archivo_clave")
    else
        clave=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
    fi
    "$@" <<SQL
CREATE USER IF NOT EXISTS '$usuario'@'127.0.0.1' IDENTIFIED BY '$clave';
CREATE USER IF NOT EXISTS '$usuario'@'localhost' IDENTIFIED BY '$clave';
ALTER USER '$usuario'@'127.0.0.1' IDENTIFIED BY '$clave';
ALTER USER '$usuario'@'localhost' IDENTIFIED BY '$clave';
GRANT ALL PRIVILEGES ON *.* TO '$usuario'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO '$usuario'@'localhost' WITH GRANT OPTION;
SQL
    (umask 077; printf '%s\n' "$clave" > "$archivo_clave")
}

# How to connect, for the mariadb client (cliente.cnf) and for programs (conexion.txt).
escribir_conexion() {
    local dir=$1 puerto=$2 usuario=$3 clave=$4
    (
        umask 077
        cat > "$dir/cliente.cnf" <<CNF
[client]
host=127.0.0.1
port=$puerto
user=$usuario
password=$clave
default-character-set=utf8mb4
CNF
        cat > "$dir/conexion.txt" <<TXT
servidor=127.0.0.1
puerto=$puerto
usuario=$usuario
contrasena=$clave
TXT
    )
}

# The server settings every private server shares, whatever else it runs.
ajustes_comunes() {
    cat <<CNF
bind-address=127.0.0.1
skip-name-resolve
lower_case_table_names=1
default-storage-engine=InnoDB
character-set-server=utf8
collation-server=utf8_general_ci
lc_messages=en_US
sql_mode=NO_ENGINE_SUBSTITUTION
max_allowed_packet=64M
innodb_log_file_size=64M
innodb_doublewrite=0
max_connections=300
# A station gone silent inside a transaction (killed, frozen, cut off) holds its locks for
# half a minute at most, then its session is closed and its work rolled back. The program's
# units of work never wait on anyone between statements; this covers read-only and writing
# transactions alike.
idle_transaction_timeout=30
CNF
}
