#include "core/folios/clsObtenerFolios.h"

#include <QSet>

#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/IncrementarFolio.h"

using namespace Qt::StringLiterals;

namespace {

const QString claveControl = u"ControlDocumento"_s;
const QString descripcionControl =
    u"Numero - No de control que se usará para el registro de cada documento."_s;

const QStringList tablasEncabezado{u"documento"_s, u"documentoventa"_s, u"documentocompra"_s};

// Mixed folios (A9 sorts after A10) can send the search round; it also ends here at worst.
constexpr int vueltasMaximas = 1000;

QString AntesDelPrimerDigito(const QString& folio)
{
    qsizetype i = 0;
    while (i < folio.size() && !(folio[i] >= u'0' && folio[i] <= u'9'))
        ++i;
    return folio.left(i);
}

QString EmpiezaCon(const QString& prefijo)
{
    QString patron = prefijo;
    patron.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return patron + u'%';
}

} // namespace

// Where one kind of folio is searched: the row that serialises it, its starting folio, whether
// a folio is taken, and the highest folio that begins with given characters. `filtro` goes
// before the folio in the last two.
struct clsObtenerFolios::Busqueda
{
    QString clase;
    QString inicio;
    QString existe;
    QString mayorCon;
    QVariantList filtro;
};

clsObtenerFolios::clsObtenerFolios(Conexion& conexion)
    : m_conexion(conexion)
{ }

QString clsObtenerFolios::FolioDelPago()
{
    static const Busqueda pago{
        u"pago"_s,
        u"SELECT MAX(Folio_pago) FROM pago"_s,
        u"SELECT 1 FROM pago WHERE Folio_pago=? LIMIT 1"_s,
        u"SELECT MAX(Folio_pago) FROM pago WHERE Folio_pago LIKE ?"_s,
        {},
    };
    return Numerar([this] { return BuscarFolio(pago); });
}

QString clsObtenerFolios::FolioDelCobro()
{
    static const Busqueda cobro{
        u"cobro"_s,
        u"SELECT Folio_cobro FROM cobro ORDER BY No DESC LIMIT 1"_s,
        u"SELECT 1 FROM cobro WHERE Folio_cobro=? LIMIT 1"_s,
        u"SELECT MAX(Folio_cobro) FROM cobro WHERE Folio_cobro LIKE ?"_s,
        {},
    };
    return Numerar([this] { return BuscarFolio(cobro); });
}

QString clsObtenerFolios::FolioDelDocumento(const QString& NombreDelDocumento, const QString& Tabla)
{
    // The table is spliced into the statements: only the three header tables get there.
    const QString tabla = Tabla.toLower();
    if (!tablasEncabezado.contains(tabla))
        return {};
    const Busqueda documento{
        tabla + u':' + NombreDelDocumento.toLower(),
        u"SELECT Folio_Documento FROM %1 WHERE Nombre_Documento=? ORDER BY No_Documento DESC "
        "LIMIT 1"_s.arg(tabla),
        u"SELECT 1 FROM %1 WHERE Nombre_Documento=? AND Folio_Documento=? LIMIT 1"_s.arg(tabla),
        u"SELECT MAX(Folio_Documento) FROM %1 WHERE Nombre_Documento=? AND Folio_Documento "
        "LIKE ?"_s.arg(tabla),
        {NombreDelDocumento},
    };
    return Numerar([this, &documento] { return BuscarFolio(documento); });
}

QString clsObtenerFolios::ControlDelDocumento()
{
    // In the caller's unit of work the row stays locked until that unit ends, and the number
    // goes back with it. Alone, it is a short unit of its own: on a cluster even a lone
    // statement can lose a certification conflict with another node, and must run again.
    return Numerar([this] { return LeerControl(MoverControl()); });
}

QString clsObtenerFolios::Numerar(const std::function<QString()>& trabajo)
{
    // Inside the caller's unit of work this joins it, and a failure dooms it; alone, it is a
    // unit of work of its own, retried after a deadlock.
    QString numero;
    const bool bien = bool(EjecutarEnTransaccion(m_conexion, [&] {
        numero = trabajo();
        return !numero.isEmpty();
    }));
    return bien ? numero : QString();
}

clsObtenerFolios::Paso clsObtenerFolios::MoverControl()
{
    // The update locks the row until its transaction ends, so the number it leaves in the
    // session is this station's alone. The stored value is a plain count, so adding one to it
    // gives its next folio.
    for (int intento = 0; intento < 2; ++intento) {
        const std::optional<qint64> cambiadas =
            Correr(u"UPDATE dato SET Valor=LAST_INSERT_ID(CAST(IFNULL(Valor, '') AS UNSIGNED)+1) "
                   "WHERE Dato=?"_s,
                   {claveControl});
        if (!cambiadas)
            return Paso::Fallo;
        if (*cambiadas == 1)
            return Paso::Movido;
        // No row yet: the first control number makes it. When another station made it
        // meanwhile, nothing is inserted and the update above takes its row.
        const std::optional<qint64> insertadas =
            Correr(u"INSERT IGNORE INTO dato (Dato, Valor, Descripcion) VALUES (?, '1', ?)"_s,
                   {claveControl, descripcionControl});
        if (!insertadas)
            return Paso::Fallo;
        if (*insertadas == 1)
            return Paso::Creado;
    }
    return Paso::Fallo;
}

QString clsObtenerFolios::LeerControl(Paso paso)
{
    if (paso == Paso::Creado)
        return u"1"_s;
    if (paso == Paso::Fallo)
        return {};
    // Straight on the connection, never retried: a connection opened again would not know
    // the number (0), and a failure must not be read as one.
    const Escalar numero = m_conexion.ConsultarEscalar(u"SELECT LAST_INSERT_ID()"_s);
    if (!numero.Leido())
        return {};
    const qulonglong valor = numero.valor.toULongLong();
    return valor > 0 ? QString::number(valor) : QString();
}

bool clsObtenerFolios::BloquearClase(const QString& clase)
{
    // A kind's row is added at its first use; when another station added it meanwhile,
    // nothing is inserted and the update takes that row.
    for (int intento = 0; intento < 2; ++intento) {
        const std::optional<qint64> cambiadas =
            Correr(u"UPDATE numeracion SET Usos=Usos+1 WHERE Clase=?"_s, {clase});
        if (!cambiadas)
            return false;
        if (*cambiadas == 1)
            return true;
        const std::optional<qint64> insertadas =
            Correr(u"INSERT IGNORE INTO numeracion (Clase, Usos) VALUES (?, 1)"_s, {clase});
        if (!insertadas)
            return false;
        if (*insertadas == 1)
            return true;
    }
    return false;
}

QString clsObtenerFolios::BuscarFolio(const Busqueda& busqueda)
{
    // Locked before the search, so another station's search waits until this folio is saved
    // (or given back) and then finds it.
    if (!BloquearClase(busqueda.clase))
        return {};
    const std::optional<QVariant> inicio = Leer(busqueda.inicio, busqueda.filtro);
    if (!inicio)
        return {};
    if (inicio->isNull())
        return u"1"_s;

    QString desde = inicio->toString();
    QSet<QString> tomados;
    for (int vuelta = 0; vuelta < vueltasMaximas; ++vuelta) {
        const QString candidato = IncrementarFolio(desde);
        const std::optional<QVariant> existe =
            Leer(busqueda.existe, busqueda.filtro + QVariantList{candidato});
        if (!existe)
            return {};
        if (existe->isNull())
            return candidato;
        const QString prefijo = AntesDelPrimerDigito(candidato);
        // A highest folio that leads back to a candidate already found taken would go round
        // for ever: from there on, one after the other.
        if (prefijo.isEmpty() || tomados.contains(candidato)) {
            desde = candidato;
            continue;
        }
        tomados.insert(candidato);
        const std::optional<QVariant> mayor =
            Leer(busqueda.mayorCon, busqueda.filtro + QVariantList{EmpiezaCon(prefijo)});
        if (!mayor)
            return {};
        desde = mayor->isNull() ? candidato : mayor->toString();
    }
    return {};
}

std::optional<qint64> clsObtenerFolios::Correr(const QString& sql, const QVariantList& valores)
{
    if (!EjecutarConsulta(m_conexion, m_rs, sql, valores))
        return std::nullopt;
    const qint64 filas = m_rs.FilasAfectadas();
    m_rs.Cerrar();
    return filas;
}

std::optional<QVariant> clsObtenerFolios::Leer(const QString& sql, const QVariantList& valores)
{
    if (!EjecutarConsulta(m_conexion, m_rs, sql, valores))
        return std::nullopt;
    const QVariant valor = m_rs.Abierto() && !m_rs.Eof() ? m_rs.Campo(0) : QVariant();
    m_rs.Cerrar();
    return valor;
}
