#include "core/db/Conexion.h"

#include <QRegularExpression>

#include "core/db/OdbcInterno.h"
#include "core/db/Sentencia.h"
#include "core/db/TipoSentencia.h"

using namespace Qt::StringLiterals;

namespace odbc {

SQLHENV Entorno()
{
    static const SQLHENV entorno = [] {
        SQLHENV env = SQL_NULL_HENV;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return env;
    }();
    return entorno;
}

ErrorBd LeerError(SQLSMALLINT tipo, SQLHANDLE manejador)
{
    ErrorBd error;
    SQLCHAR estado[6] = {};
    SQLINTEGER nativo = 0;
    SQLCHAR mensaje[SQL_MAX_MESSAGE_LENGTH * 4] = {};
    SQLSMALLINT largo = 0;
    if (manejador
        && Exito(SQLGetDiagRec(tipo, manejador, 1, estado, &nativo, mensaje,
                               SQLSMALLINT(sizeof mensaje), &largo))) {
        error.EstadoSql = QString::fromLatin1(reinterpret_cast<const char*>(estado), 5);
        error.CodigoNativo = int(nativo);
        error.Mensaje = QString::fromUtf8(reinterpret_cast<const char*>(mensaje),
                                          qMin<int>(largo, int(sizeof mensaje) - 1));
        // The tags of the driver, its manager and the server ("[ma-3.1.15][10.11.19-MariaDB]",
        // "[unixODBC][Driver Manager]") say nothing to the person who reads the message; the
        // code and the state keep what they told.
        static const QRegularExpression etiquetas(
            u"^(?:\\[(?:[^\\[\\]\\s]+|Driver Manager)\\])+\\s*"_s);
        const QString sinEtiquetas =
            error.Mensaje.sliced(etiquetas.match(error.Mensaje).capturedLength());
        if (!sinEtiquetas.isEmpty())
            error.Mensaje = sinEtiquetas;
    } else {
        error.EstadoSql = u"HY000"_s;
        error.Mensaje = u"Error de ODBC sin diagnóstico"_s;
    }
    return error;
}

} // namespace odbc

namespace {

SQLHDBC Dbc(void* manejador)
{
    return static_cast<SQLHDBC>(manejador);
}

constexpr int segundosParaConectar = 10;

// MADB_OPT_FLAG_MULTI_STATEMENTS.
constexpr qulonglong variasSentencias = 67108864;

// The character set and the timeouts travel in the string given to the driver, not in the
// stored one, so the narrow calls exchange UTF-8 and no statement waits forever.
QString CadenaParaDriver(const QString& cadena, int segundosAlConectar)
{
    QString resultado = cadena;
    const auto agregar = [&resultado](const QString& clave, const QString& valor) {
        if (resultado.contains(clave + u'=', Qt::CaseInsensitive))
            return;
        if (!resultado.isEmpty() && !resultado.endsWith(u';'))
            resultado += u';';
        resultado += clave + u'=' + valor;
    };
    agregar(u"charset"_s, u"utf8mb4"_s);
    // This connector ignores SQL_ATTR_LOGIN_TIMEOUT; its own option also bounds the wait for
    // the server's greeting.
    agregar(u"CONN_TIMEOUT"_s, QString::number(segundosAlConectar));
    agregar(u"READ_TIMEOUT"_s, u"30"_s);
    agregar(u"WRITE_TIMEOUT"_s, u"30"_s);
    // The connector's flag for several statements in one call, so the edges of a unit of work
    // cost a round trip each. Values always travel bound, never in the text.
    static const QRegularExpression opcion(u"(^|;)\\s*OPTIONS?\\s*=\\s*([0-9]*)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch dada = opcion.match(resultado);
    if (!dada.hasMatch()) {
        agregar(u"OPTION"_s, QString::number(variasSentencias));
    } else {
        const qulonglong banderas = dada.captured(2).toULongLong() | variasSentencias;
        resultado.replace(dada.capturedStart(2), dada.capturedLength(2), QString::number(banderas));
    }
    return resultado;
}

// The savepoint that marks a unit of work's own transaction, and the statements that open and
// close one.
const QString abrirUnidad = u"SAVEPOINT unidad_de_trabajo"_s;
const QString confirmarUnidad = u"RELEASE SAVEPOINT unidad_de_trabajo;COMMIT"_s;

// The session every connection gets (utf8mb4 came with the string: this connector refuses
// SET NAMES). A short lock wait, so a held row is heard of in seconds, not minutes; and a
// station gone silent in the middle of a transaction holds its locks half a minute at most
// before the server rolls it back and closes the session.
const QString sesion =
    u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION', SESSION innodb_lock_wait_timeout=10, "
    "SESSION tx_isolation='READ-COMMITTED', SESSION idle_transaction_timeout=30, "
    "SESSION idle_write_transaction_timeout=30"_s;

enum class Clase
{
    Comun,
    Ddl,       // commits implicitly and changes tables
    Implicito, // commits implicitly or ends the transaction
};

Clase ClaseDe(const QString& sql)
{
    qsizetype fin = 0;
    const QStringView palabra = PalabraInicial(sql, &fin);
    if (palabra.size() < 4 || palabra.size() > 8)
        return Clase::Comun;
    if (EsPalabra(palabra, u"CREATE") || EsPalabra(palabra, u"DROP")) {
        // Temporary tables commit nothing.
        if (EsPalabra(PalabraInicial(sql, &fin), u"TEMPORARY"))
            return Clase::Comun;
        return Clase::Ddl;
    }
    if (EsPalabra(palabra, u"ALTER") || EsPalabra(palabra, u"RENAME")
        || EsPalabra(palabra, u"TRUNCATE"))
        return Clase::Ddl;
    for (const char16_t* implicito :
         {u"LOCK", u"UNLOCK", u"BEGIN", u"START", u"COMMIT", u"ROLLBACK"})
        if (EsPalabra(palabra, implicito))
            return Clase::Implicito;
    return Clase::Comun;
}

ErrorBd ConexionPerdida()
{
    return {u"08003"_s, 2006,
            u"Se perdió la conexión con el servidor (MySQL server has gone away); hay que "
            "abrirla de nuevo."_s};
}

} // namespace

Conexion::Conexion() = default;

Conexion::~Conexion()
{
    Cerrar();
    // Statements that outlive this object fail on their own from now on.
    for (Sentencia* s = m_sentencias; s;) {
        Sentencia* siguiente = s->m_siguiente;
        s->m_conexion = nullptr;
        s->m_anterior = s->m_siguiente = nullptr;
        s = siguiente;
    }
    m_sentencias = nullptr;
}

void Conexion::Anotar(Sentencia* sentencia)
{
    sentencia->m_siguiente = m_sentencias;
    if (m_sentencias)
        m_sentencias->m_anterior = sentencia;
    m_sentencias = sentencia;
}

void Conexion::Quitar(Sentencia* sentencia)
{
    if (sentencia->m_anterior)
        sentencia->m_anterior->m_siguiente = sentencia->m_siguiente;
    else if (m_sentencias == sentencia)
        m_sentencias = sentencia->m_siguiente;
    if (sentencia->m_siguiente)
        sentencia->m_siguiente->m_anterior = sentencia->m_anterior;
    sentencia->m_anterior = sentencia->m_siguiente = nullptr;
}

void Conexion::SoltarSentencias()
{
    m_guardadas.clear();
    m_control.reset();
    m_limpiarGuardadas = false;
    // Handles go before the connection's: a freed handle is never touched again.
    for (Sentencia* s = m_sentencias; s; s = s->m_siguiente)
        s->Invalidar();
}

bool Conexion::Abrir(const QString& cadena)
{
    return AbrirEsperando(cadena, segundosParaConectar);
}

bool Conexion::AbrirEsperando(const QString& cadena, int segundosAlConectar)
{
    Cerrar();
    m_error.Limpiar();
    m_cadena = cadena;

    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!odbc::Exito(SQLAllocHandle(SQL_HANDLE_DBC, odbc::Entorno(), &dbc))) {
        m_error = odbc::LeerError(SQL_HANDLE_ENV, odbc::Entorno());
        return false;
    }
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(SQLULEN(segundosAlConectar)), 0);

    QByteArray texto = CadenaParaDriver(cadena, segundosAlConectar).toUtf8();
    SQLSMALLINT largo = 0;
    const SQLRETURN r =
        SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(texto.data()),
                         SQLSMALLINT(texto.size()), nullptr, 0, &largo, SQL_DRIVER_NOPROMPT);
    if (!odbc::Exito(r)) {
        m_error = odbc::LeerError(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return false;
    }
    m_dbc = dbc;

    if (!Control(sesion)) {
        const ErrorBd error = m_error;
        Cerrar();
        m_error = error;
        return false;
    }
    return true;
}

bool Conexion::Reabrir(int segundosAlConectar)
{
    const QString cadena = m_cadena;
    return AbrirEsperando(cadena, qBound(1, segundosAlConectar, segundosParaConectar));
}

void Conexion::Cerrar()
{
    m_avisosConservados.reset();
    m_pendientes.clear();
    SoltarSentencias();
    if (m_dbc) {
        // The server rolls back whatever transaction the connection had open.
        SQLDisconnect(Dbc(m_dbc));
        SQLFreeHandle(SQL_HANDLE_DBC, Dbc(m_dbc));
        m_dbc = nullptr;
    }
    if (m_niveles > 0)
        Condenar({u"08003"_s, 0, u"La conexión se cerró con la transacción abierta."_s});
    m_iniciada = false;
    m_perdida = false;
    m_sinAutocommit = false;
}

bool Conexion::Permitir(const QString& sql, ErrorBd& error)
{
    m_avisosConservados.reset();
    if (m_perdida) {
        error = ConexionPerdida();
        return false;
    }
    if (m_niveles > 0 && m_condenada) {
        error = {u"25000"_s, 0,
                 u"La transacción ya no puede confirmarse; no se ejecutó nada más: "_s
                     + m_causaCondena.Mensaje};
        return false;
    }
    const Clase clase = ClaseDe(sql);
    if (clase != Clase::Comun && m_niveles > 0) {
        error = {u"25000"_s, 0,
                 u"No se permite %1 dentro de una transacción: confirmaría lo hecho hasta "
                 "ahora."_s.arg(PalabraInicial(sql).toString().toUpper())};
        return false;
    }
    if (m_niveles == 0 && m_sinAutocommit) {
        // The last unit of work left autocommit off: a statement outside one commits alone.
        if (!Control(u"SET autocommit=1"_s)) {
            error = m_error;
            return false;
        }
        m_sinAutocommit = false;
    }
    if (clase == Clase::Ddl)
        m_limpiarGuardadas = true;
    return true;
}

void Conexion::AnotarFallo(const ErrorBd& error)
{
    if (error.EsServidorPerdido())
        m_perdida = true;
    // A statement the server forgot may not be the only one (a cluster node can drop them
    // when it rolls the session's transaction back): every kept one is prepared again.
    if (error.EsSentenciaOlvidada()) {
        m_limpiarGuardadas = true;
        m_control.reset();
    }
    // The server has rolled the transaction back already, or a retry must start it over.
    if (m_perdida || error.EsBloqueo())
        Condenar(error);
}

void Conexion::Condenar(const ErrorBd& causa)
{
    if (m_niveles == 0 || m_condenada)
        return;
    m_condenada = true;
    m_causaCondena = causa;
}

bool Conexion::Control(const QString& sql, int* fallida)
{
    int posicion = 0;
    if (fallida)
        *fallida = 0;
    if (m_perdida) {
        m_error = ConexionPerdida();
        return false;
    }
    if (!m_control || !m_control->Valida())
        m_control = std::make_unique<Sentencia>(*this);
    if (!m_control->Valida())
        return false;
    if (!m_control->CorrerLote(sql, &posicion)) {
        if (fallida)
            *fallida = posicion;
        m_error = m_control->UltimoError();
        AnotarFallo(m_error);
        return false;
    }
    m_control->CerrarCursor();
    return true;
}

bool Conexion::Iniciar()
{
    if (m_niveles++ > 0)
        return !m_condenada;
    // Nothing is open yet, so nothing can be lost by opening again a dropped connection.
    if (m_perdida) {
        m_niveles = 0;
        Reabrir();
        m_niveles = 1;
    }
    m_condenada = false;
    m_causaCondena.Limpiar();
    // A cluster node can roll the transaction back for another node's write without telling
    // the session (this connector's prepared statements lose the notice). With autocommit off
    // what runs after that waits in a new transaction instead of committing alone, and the
    // savepoint, gone with the old one, tells before the commit. Autocommit stays off after
    // the unit until a statement runs outside one, so units in a row begin with the savepoint
    // alone (it opens the transaction), one statement, as a bare BEGIN.
    // The switch goes on its own: the connector gives a later statement's failure without its
    // number, and a cluster node that is leaving refuses the savepoint.
    const bool bien = (m_sinAutocommit || Control(u"SET autocommit=0"_s)) && Control(abrirUnidad);
    m_sinAutocommit = !m_perdida;
    if (!bien) {
        Condenar(m_error);
        m_iniciada = !m_perdida;
        return false;
    }
    m_iniciada = true;
    return true;
}

bool Conexion::InsertarAlConfirmar(const QString& insercion, const QString& tupla,
                                   const QVariantList& valores)
{
    if (m_niveles == 0)
        return Ejecutar(insercion + tupla, valores);
    m_pendientes.push_back({insercion, tupla, valores});
    return true;
}

bool Conexion::InsertarPendientes()
{
    const std::vector<FilaPendiente> pendientes = std::exchange(m_pendientes, {});
    for (std::size_t i = 0; i < pendientes.size();) {
        QString sql = pendientes[i].insercion + pendientes[i].tupla;
        QVariantList valores = pendientes[i].valores;
        std::size_t j = i + 1;
        for (; j < pendientes.size() && pendientes[j].insercion == pendientes[i].insercion
             && pendientes[j].tupla == pendientes[i].tupla;
             ++j) {
            sql += u',' + pendientes[j].tupla;
            valores += pendientes[j].valores;
        }
        if (!Ejecutar(sql, valores))
            return false;
        i = j;
    }
    return true;
}

bool Conexion::Terminar(bool confirmar)
{
    bool bien = false;
    // Lost with the connection, the rows leave the transaction unsent: it runs again.
    if (m_iniciada && confirmar && !m_condenada && !InsertarPendientes() && m_perdida) {
        m_pendientes.clear();
    } else if (m_iniciada && confirmar && !m_condenada) {
        // The server stops at the first statement that fails: a savepoint gone (rolled back
        // behind the session's back) commits nothing.
        int fallida = 0;
        bien = Control(confirmarUnidad, &fallida);
        if (!bien && m_perdida) {
            // Sent and unanswered: the commit may have happened.
            if (!m_error.NoLlegoAlServidor())
                m_error = ErrorBd::ResultadoDesconocido(m_error);
        } else if (!bien && fallida == 0) {
            // Rolled back behind the session's back: run again, as after a deadlock.
            Condenar({u"40001"_s, 1213,
                      u"El servidor deshizo la transacción por un conflicto con otro nodo."_s});
            m_error = {u"25000"_s, m_causaCondena.CodigoNativo,
                       u"La transacción se deshizo: "_s + m_causaCondena.Mensaje};
        }
        // A commit the server refused (a cluster's certification conflict) rolled everything
        // back. The connector gives a later statement's failure without its number, and by
        // then the node answers every question with "interrupted": it counts as the conflict
        // it is, and the unit runs again.
        if (!bien && fallida == 1 && !m_perdida && m_error.CodigoNativo == 0) {
            m_error.CodigoNativo = 1213;
            Condenar(m_error);
        }
    } else if (confirmar) {
        m_error = {u"25000"_s, m_causaCondena.CodigoNativo,
                   u"La transacción se deshizo: "_s + m_causaCondena.Mensaje};
    }
    if (!bien && m_iniciada && !m_perdida) {
        const ErrorBd error = m_error;
        Control(u"ROLLBACK"_s);
        m_error = error;
    }
    m_pendientes.clear();
    m_niveles = 0;
    m_iniciada = false;
    m_condenada = false;
    return bien;
}

bool Conexion::Ejecutar(const QString& sql, const QVariantList& valores)
{
    m_filasAfectadas = 0;
    std::unique_ptr<Sentencia> propia;
    Sentencia* sentencia = Correr(sql, valores, propia);
    if (!sentencia)
        return false;
    m_filasAfectadas = sentencia->FilasAfectadas();
    sentencia->CerrarCursor();
    return true;
}

Sentencia* Conexion::Correr(const QString& sql, const QVariantList& valores,
                            std::unique_ptr<Sentencia>& propia)
{
    Sentencia* sentencia = nullptr;
    bool bien = false;
    // A query without values inside a unit of work repeats with every save, like the rest of
    // the unit: kept, it costs one round trip instead of a prepare and a run.
    const bool repetida = m_niveles > 0 && ClaseDe(sql) == Clase::Comun
        && PalabraInicial(sql).compare(u"SELECT"_s, Qt::CaseInsensitive) == 0;
    if (valores.isEmpty() && !repetida) {
        propia = std::make_unique<Sentencia>(*this);
        sentencia = propia.get();
        bien = sentencia->Valida() && sentencia->EjecutarDirecto(sql);
    } else {
        // Refused before the kept statement is even prepared: nothing reaches the server.
        if (!Sentencia::Almacenables(valores, m_error))
            return nullptr;
        sentencia = SentenciaGuardada(sql);
        bien = sentencia && sentencia->Ejecutar(valores);
    }
    if (!bien) {
        // A statement that could not even be made left its error here already.
        if (sentencia && sentencia->UltimoError().Hay())
            m_error = sentencia->UltimoError();
        return nullptr;
    }
    m_error.Limpiar();
    return sentencia;
}

Sentencia* Conexion::SentenciaGuardada(const QString& sql)
{
    // Statements with values repeat (the audit row, a line per product): preparing once
    // saves the driver parsing the text on every run. A save runs some forty different ones:
    // the next save finds them all still here.
    constexpr std::size_t maximo = 128;
    if (m_limpiarGuardadas) {
        m_guardadas.clear();
        m_limpiarGuardadas = false;
    }
    for (auto it = m_guardadas.begin(); it != m_guardadas.end(); ++it)
        if (it->first == sql) {
            m_guardadas.splice(m_guardadas.begin(), m_guardadas, it);
            return m_guardadas.front().second.get();
        }
    if (m_perdida) {
        m_error = ConexionPerdida();
        return nullptr;
    }
    auto sentencia = std::make_unique<Sentencia>(*this);
    if (!sentencia->Valida())
        return nullptr;
    if (!sentencia->Preparar(sql)) {
        m_error = sentencia->UltimoError();
        return nullptr;
    }
    m_guardadas.emplace_front(sql, std::move(sentencia));
    if (m_guardadas.size() > maximo)
        m_guardadas.pop_back();
    return m_guardadas.front().second.get();
}

std::unique_ptr<Sentencia> Conexion::Consultar(const QString& sql, const QVariantList& valores)
{
    auto sentencia = std::make_unique<Sentencia>(*this);
    if (!sentencia->Valida())
        return nullptr;
    if (!sentencia->EjecutarDirecto(sql, valores)) {
        m_error = sentencia->UltimoError();
        return nullptr;
    }
    m_error.Limpiar();
    return sentencia;
}

std::unique_ptr<Sentencia> Conexion::Preparar(const QString& sql)
{
    if (m_perdida) {
        m_error = ConexionPerdida();
        return nullptr;
    }
    auto sentencia = std::make_unique<Sentencia>(*this);
    if (!sentencia->Valida())
        return nullptr;
    if (!sentencia->Preparar(sql)) {
        m_error = sentencia->UltimoError();
        return nullptr;
    }
    return sentencia;
}

Escalar Conexion::ConsultarEscalar(const QString& sql, const QVariantList& valores)
{
    const auto sentencia = Consultar(sql, valores);
    if (!sentencia)
        return {};
    if (sentencia->NumeroColumnas() == 0)
        return {Escalar::Estado::SinFila, {}};
    if (!sentencia->Siguiente()) {
        if (sentencia->UltimoError().Hay()) {
            m_error = sentencia->UltimoError();
            return {};
        }
        return {Escalar::Estado::SinFila, {}};
    }
    return {Escalar::Estado::Leido, sentencia->Valor(0)};
}

QVariant Conexion::ValorEscalar(const QString& sql, const QVariantList& valores)
{
    return ConsultarEscalar(sql, valores).valor;
}

qint64 Conexion::UltimoId()
{
    if (!m_dbc || m_perdida)
        return 0;
    // Past the gate, as the warnings: a session value read opens no transaction, so the
    // autocommit a unit of work left off can stay so for the next one.
    Sentencia sentencia(*this);
    const QString sql = u"SELECT LAST_INSERT_ID()"_s;
    if (!sentencia.Valida() || !sentencia.CorrerUnaVez(&sql, {})) {
        m_error = sentencia.UltimoError();
        AnotarFallo(m_error);
        return 0;
    }
    if (!sentencia.Siguiente())
        return 0;
    return sentencia.Valor(0).toLongLong();
}

void Conexion::ConservarAvisos(const QList<ErrorBd>& avisos)
{
    m_avisosConservados = avisos;
}

QList<ErrorBd> Conexion::Avisos()
{
    if (m_avisosConservados)
        return *m_avisosConservados;
    QList<ErrorBd> avisos;
    if (!m_dbc || m_perdida)
        return avisos;
    // Past the gate: reading the warnings changes nothing, even in a doomed transaction.
    Sentencia sentencia(*this);
    const QString sql = u"SHOW WARNINGS"_s;
    if (!sentencia.Valida() || !sentencia.CorrerUnaVez(&sql, {}))
        return avisos;
    while (sentencia.Siguiente())
        avisos.append({QString(), sentencia.Valor(1).toInt(), sentencia.Valor(2).toString()});
    return avisos;
}
