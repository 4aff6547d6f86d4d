#include "core/folios/clsObtenerFolios.h"

#include <QSet>

#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/IncrementarFolio.h"
#include "core/folios/TablaNumeracion.h"

using namespace Qt::StringLiterals;

namespace {

const QString claveControl = u"ControlDocumento"_s;
const QString descripcionControl =
    u"Numero - No de control que se usará para el registro de cada documento."_s;

const QStringList tablasEncabezado{u"documento"_s, u"documentoventa"_s, u"documentocompra"_s};

// The search jumps to the highest folio of each run of letters once, then takes the first
// free folio of a run of numbers in one query: a few rounds end it, however many are taken.
constexpr int vueltasMaximas = 8;

// `Control_Documento` is a MEDIUMINT: a larger number would be stored as this one.
constexpr qulonglong controlMaximo = 8388607;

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

// The number before the first gap of the run `IncrementarFolio` makes from a taken folio
// P+N: the prefix P (no digit 1 to 9 in it) and the number N, which gains digits as it grows
// while a prefix of two or more characters gives up one for each, down to one. A stored folio
// belongs to the run when its own prefix is P cut to that length (compared as `=` compares,
// so case and trailing spaces do not count) and its number, N or more, is all digits.
// Values: `filtro`, the LIKE pattern of the run's shortest prefix, P, that shortest length,
// |P| + |N|, and N.
QString SentenciaHueco(const QString& tabla, const QString& columna, const QString& filtro)
{
    return uR"(SELECT n FROM (
    SELECT n, LEAD(n) OVER (ORDER BY n) AS siguiente FROM (
        SELECT CAST(numero AS DECIMAL(65,0)) AS n FROM (
            SELECT prefijo, RTRIM(SUBSTRING(f, CHAR_LENGTH(prefijo) + 1)) AS numero FROM (
                SELECT %2 AS f, REGEXP_SUBSTR(%2, '^[^1-9]*') AS prefijo FROM %1
                WHERE %3%2 LIKE ?) folios) partes
        WHERE numero REGEXP '^[1-9][0-9]*$'
            AND prefijo = LEFT(?, GREATEST(?, ? - CHAR_LENGTH(numero)))) miembros
    WHERE n >= CAST(? AS DECIMAL(65,0))) ordenados
WHERE siguiente IS NULL OR siguiente > n + 1 ORDER BY n LIMIT 1)"_s.arg(tabla, columna, filtro);
}

// A folio as `IncrementarFolio` writes it: a prefix without digits 1 to 9, then its number.
struct Serie
{
    QString prefijo;
    QString numero;

    explicit Serie(const QString& folio)
    {
        qsizetype inicio = 0;
        while (inicio < folio.size() && !(folio[inicio] >= u'1' && folio[inicio] <= u'9'))
            ++inicio;
        qsizetype fin = inicio;
        while (fin < folio.size() && folio[fin] >= u'0' && folio[fin] <= u'9')
            ++fin;
        prefijo = folio.left(inicio);
        numero = folio.mid(inicio, fin - inicio);
    }

    // The prefix keeps one character at least, unless it had none.
    int Corto() const { return int(qMin<qsizetype>(prefijo.size(), 1)); }

    /// The values of `SentenciaHueco` after its filter.
    QVariantList Valores() const
    {
        return {EmpiezaCon(prefijo.left(Corto())), prefijo, Corto(),
                int(prefijo.size() + numero.size()), numero.isEmpty() ? u"0"_s : numero};
    }

    /// The folio of the run with number `otro`, in this folio's own letters and case.
    QString Con(const QString& otro) const
    {
        const qsizetype largo =
            qMax<qsizetype>(Corto(), prefijo.size() + numero.size() - otro.size());
        return prefijo.left(largo) + otro;
    }
};

} // namespace

// Where one kind of folio is searched: the row that serialises it, its starting folio, whether
// a folio is taken, the highest folio that begins with given characters and the number before
// the first gap of a run (`SentenciaHueco`). `filtro` goes before the other values in the last
// three.
struct clsObtenerFolios::Busqueda
{
    QString clase;
    QString inicio;
    QString existe;
    QString mayorCon;
    QString hueco;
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
        SentenciaHueco(u"pago"_s, u"Folio_pago"_s, QString()),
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
        SentenciaHueco(u"cobro"_s, u"Folio_cobro"_s, QString()),
        {},
    };
    return Numerar([this] { return BuscarFolio(cobro); });
}

QString clsObtenerFolios::FolioDelDocumento(const QString& NombreDelDocumento, const QString& Tabla)
{
    // The table is spliced into the statements: only the three header tables get there.
    const QString tabla = Tabla.toLower();
    if (!EsTablaEncabezado(tabla))
        return {};
    const Busqueda documento{
        tabla + u':' + NombreDelDocumento.toLower(),
        u"SELECT Folio_Documento FROM %1 WHERE Nombre_Documento=? ORDER BY No_Documento DESC "
        "LIMIT 1"_s.arg(tabla),
        u"SELECT 1 FROM %1 WHERE Nombre_Documento=? AND Folio_Documento=? LIMIT 1"_s.arg(tabla),
        u"SELECT MAX(Folio_Documento) FROM %1 WHERE Nombre_Documento=? AND Folio_Documento "
        "LIKE ?"_s.arg(tabla),
        SentenciaHueco(tabla, u"Folio_Documento"_s, u"Nombre_Documento=? AND "_s),
        {NombreDelDocumento},
    };
    return Numerar([this, &documento] { return BuscarFolio(documento); });
}

QString clsObtenerFolios::ControlDelDocumento()
{
    // In the caller's unit of work the row stays locked until that unit ends, and the number
    // goes back with it.
    if (m_conexion.EnTransaccion())
        return Numerar([this] { return LeerControl(MoverControl()); });
    // Alone, it is a short unit of its own: on a cluster even a lone statement can lose a
    // certification conflict with another node, and must run again. The session keeps the
    // number after the commit, so it is read then: the row is held only from the update to
    // the commit, and every station waits that much less.
    Paso paso = Paso::Fallo;
    m_motivo.clear();
    const bool bien = bool(EjecutarEnTransaccion(m_conexion, [&] {
        m_motivo.clear();
        paso = MoverControl();
        return paso != Paso::Fallo;
    }));
    return bien ? LeerControl(paso) : QString();
}

QString clsObtenerFolios::Numerar(const std::function<QString()>& trabajo)
{
    // Inside the caller's unit of work this joins it, and a failure dooms it; alone, it is a
    // unit of work of its own, retried after a deadlock.
    QString numero;
    m_motivo.clear();
    const bool bien = bool(EjecutarEnTransaccion(m_conexion, [&] {
        m_motivo.clear();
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
                   "WHERE Dato=? AND CAST(IFNULL(Valor, '') AS UNSIGNED)<?"_s,
                   {claveControl, controlMaximo});
        if (!cambiadas)
            return Paso::Fallo;
        if (*cambiadas == 1)
            return Paso::Movido;
        // No row yet, or its number is the last one the documents hold.
        const std::optional<QVariant> actual = Leer(
            u"SELECT CAST(IFNULL(Valor, '') AS UNSIGNED) FROM dato WHERE Dato=?"_s, {claveControl});
        if (!actual)
            return Paso::Fallo;
        if (!actual->isNull()) {
            const qulonglong valor = actual->toULongLong();
            if (valor < controlMaximo)
                continue; // another station's number came in between: take the next
            m_motivo = u"El número de control %1 ya no cabe en los documentos (el máximo es "
                       "%2); no se guardó nada."_s.arg(IncrementarFolio(QString::number(valor)))
                           .arg(controlMaximo);
            return Paso::Fallo;
        }
        // The first control number makes the row. When another station made it meanwhile,
        // nothing is inserted and the update above takes its row.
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
    const qint64 valor = m_conexion.UltimoId();
    return valor > 0 ? QString::number(valor) : QString();
}

bool clsObtenerFolios::BloquearClase(const QString& clase)
{
    return BloquearNumeracion(m_conexion, clase);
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

    QString candidato = IncrementarFolio(inicio->toString());
    QSet<QString> saltados;
    for (int vuelta = 0; vuelta < vueltasMaximas; ++vuelta) {
        const std::optional<QVariant> existe =
            Leer(busqueda.existe, busqueda.filtro + QVariantList{candidato});
        if (!existe)
            return {};
        if (existe->isNull())
            return candidato;
        const QString prefijo = AntesDelPrimerDigito(candidato);
        // Without letters, or with letters whose highest folio led back here (A9 sorts after
        // A10), the folios go on one after the other from the taken one: the first free one
        // of that run, checked in the next round.
        if (prefijo.isEmpty() || saltados.contains(prefijo)) {
            const Serie serie(candidato);
            const std::optional<QVariant> antes =
                Leer(busqueda.hueco, busqueda.filtro + serie.Valores());
            if (!antes || antes->isNull())
                return {};
            candidato = IncrementarFolio(serie.Con(antes->toString()));
            continue;
        }
        saltados.insert(prefijo);
        const std::optional<QVariant> mayor =
            Leer(busqueda.mayorCon, busqueda.filtro + QVariantList{EmpiezaCon(prefijo)});
        if (!mayor)
            return {};
        candidato = IncrementarFolio(mayor->isNull() ? candidato : mayor->toString());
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

bool EsTablaEncabezado(const QString& tabla)
{
    return tablasEncabezado.contains(tabla);
}
