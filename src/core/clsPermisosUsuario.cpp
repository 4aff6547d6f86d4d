/*
 * Loads and saves a user's permission flags through one table that ties each column of `usuario`
 * to the member holding its value. Entradas lists the members compactly, TablaPermisos expands
 * each sub-record into one entry per flag, and both the SELECT and the UPDATE are built from that
 * expansion, so names and values keep the same order. The tables and both SQL texts are built on
 * first use and then reused by every object.
 */
#include "core/clsPermisosUsuario.h"

#include <vector>

#include <QHash>

#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

namespace {

using Tipo = ColumnaPermiso::Tipo;
using Permisos = clsPermisosUsuario;
using Documentos = clsPermisosDocumentos;

// Pairs a column suffix with a flag. Being a pointer to member, `miembro` is tied to no object and
// picks the same flag in whichever sub-record it is applied to.
struct Bandera
{
    const char16_t* nombre;
    quint8 Documentos::*miembro;
};

const Bandera crear{u"Crear", &Documentos::Crear};
const Bandera consultar{u"Consultar", &Documentos::Consultar};
const Bandera modificar{u"Modificar", &Documentos::Modificar};
const Bandera cancelar{u"Cancelar", &Documentos::Cancelar};
const Bandera reimprimir{u"Reimprimir", &Documentos::Reimprimir};
const Bandera eliminar{u"Eliminar", &Documentos::Eliminar};

// The order inside each list is the column order inside a sub-record: deDocumento on `Pedido`
// gives PedidoCrear, PedidoConsultar, PedidoModificar, PedidoCancelar.
const std::vector<Bandera> deDocumento{crear, consultar, modificar, cancelar};
const std::vector<Bandera> deCatalogo{crear, consultar, modificar, eliminar};
const std::vector<Bandera> deCaja{crear, consultar, reimprimir};

// A direct member, or a sub-record spread out over the columns of its flags.
struct Elemento
{
    const char16_t* nombre;
    Tipo tipo;
    // Either `directo` is set, or `registro` together with `banderas`; TablaPermisos tests
    // `directo` to tell the two kinds apart.
    quint8 Permisos::*directo;
    Documentos Permisos::*registro;
    const std::vector<Bandera>* banderas;
};

constexpr Elemento Directo(const char16_t* nombre, Tipo tipo, quint8 Permisos::*miembro)
{
    return {nombre, tipo, miembro, nullptr, nullptr};
}

// Keeps the address of `banderas`, not a copy, so the list must outlive the entry; a temporary
// list would leave it dangling.
Elemento Registro(const char16_t* nombre, Documentos Permisos::*miembro,
                  const std::vector<Bandera>& banderas)
{
    return {nombre, Tipo::CampoSubregistro, nullptr, miembro, &banderas};
}

// The columns of `usuario` after `Usuario`, `Nombre` and `Contrasena`, in table order.
const std::vector<Elemento>& Entradas()
{
    // Position matters: TablaPermisos numbers the columns in this order, so an entry inserted in
    // the middle shifts the `orden` of all that follow.
    static const std::vector<Elemento> entradas{
        Directo(u"Configuraciones", Tipo::Bandera, &Permisos::Configuraciones),
        Directo(u"Costos", Tipo::Bandera, &Permisos::Costos),
        Directo(u"ModificarTablas", Tipo::Bandera, &Permisos::ModificarTablas),
        Directo(u"Existencias", Tipo::TresEstados, &Permisos::Existencias),
        Directo(u"Reportes", Tipo::TresEstados, &Permisos::Reportes),
        Directo(u"ModificarPermisos", Tipo::TresEstados, &Permisos::ModificarPermisos),
        Directo(u"AdministrarFolios", Tipo::TresEstados, &Permisos::AdministrarFolios),
        Registro(u"Cotizacion", &Permisos::Cotizacion, deDocumento),
        Registro(u"Pedido", &Permisos::Pedido, deDocumento),
        Registro(u"Venta", &Permisos::Venta, deDocumento),
        Registro(u"Factura", &Permisos::Factura, deDocumento),
        Registro(u"Salida", &Permisos::Salida, deDocumento),
        Registro(u"Devolucion", &Permisos::Devolucion, deDocumento),
        Registro(u"NotaCredito", &Permisos::NotaCredito, deDocumento),
        Directo(u"SaldoExcedente", Tipo::TresEstados, &Permisos::SaldoExcedente),
        Directo(u"NotaPendiente", Tipo::TresEstados, &Permisos::NotaPendiente),
        Directo(u"NotaVencida", Tipo::TresEstados, &Permisos::NotaVencida),
        Directo(u"DevolucionVencida", Tipo::TresEstados, &Permisos::DevolucionVencida),
        Directo(u"RangoPrecios", Tipo::TresEstados, &Permisos::RangoPrecios),
        Directo(u"CambiarPrecio", Tipo::Bandera, &Permisos::CambiarPrecio),
        Directo(u"ModificarDescuentos", Tipo::Bandera, &Permisos::ModificarDescuentos),
        Registro(u"Requisicion", &Permisos::Requisicion, deDocumento),
        Registro(u"Entrega", &Permisos::Entrega, deDocumento),
        Registro(u"Compra", &Permisos::Compra, deDocumento),
        Registro(u"Entrada", &Permisos::Entrada, deDocumento),
        Registro(u"Rechazo", &Permisos::Rechazo, deDocumento),
        Registro(u"SaldoaFavor", &Permisos::SaldoaFavor, deDocumento),
        Registro(u"Cobro", &Permisos::Cobro, deDocumento),
        Registro(u"Pago", &Permisos::Pago, deDocumento),
        Registro(u"CorteCaja", &Permisos::CorteCaja, deCaja),
        Registro(u"Producto", &Permisos::Producto, deCatalogo),
        Registro(u"Cliente", &Permisos::Cliente, deCatalogo),
        Registro(u"Proveedor", &Permisos::Proveedor, deCatalogo),
        Registro(u"Grupo", &Permisos::Grupo, deCatalogo),
        Registro(u"Condicion", &Permisos::Condicion, deCatalogo),
    };
    return entradas;
}

// The three columns before the permissions take positions 1 to 3.
constexpr int primeraColumnaPermiso = 4;

// Maps a column name to its index in TablaPermisos, which is not its `orden`: Configuraciones has
// index 0 and orden 4.
const QHash<QString, int>& IndicePorNombre()
{
    static const QHash<QString, int> indice = [] {
        QHash<QString, int> h;
        const QList<ColumnaPermiso>& tabla = clsPermisosUsuario::TablaPermisos();
        for (int i = 0; i < tabla.size(); ++i)
            h.insert(tabla[i].nombre, i);
        return h;
    }();
    return indice;
}

} // namespace

// Returns a reference into `permisos`, so ObtenerPermisos can assign through it; the const
// overload gives a copy for saving.
quint8& ColumnaPermiso::Valor(clsPermisosUsuario& permisos) const
{
    // The operators group from the left: the first `.*` reaches the sub-record, the second the
    // flag inside it.
    return registro ? permisos.*registro.*bandera : permisos.*directo;
}

quint8 ColumnaPermiso::Valor(const clsPermisosUsuario& permisos) const
{
    return registro ? permisos.*registro.*bandera : permisos.*directo;
}

const QList<ColumnaPermiso>& clsPermisosUsuario::TablaPermisos()
{
    static const QList<ColumnaPermiso> tabla = [] {
        QList<ColumnaPermiso> t;
        // The counter runs on through direct members and expanded flags alike: the seven leading
        // direct members take 4 to 10, CotizacionCrear 11, CotizacionCancelar 14 and PedidoCrear
        // 15.
        int orden = primeraColumnaPermiso;
        for (const Elemento& e : Entradas()) {
            const QString nombre = QString::fromUtf16(e.nombre);
            if (e.directo) {
                t.append({nombre, orden++, e.tipo, e.directo, nullptr, nullptr});
                continue;
            }
            for (const Bandera& b : *e.banderas)
                t.append({nombre + QString::fromUtf16(b.nombre), orden++, e.tipo, nullptr,
                          e.registro, b.miembro});
        }
        return t;
    }();
    return tabla;
}

const QStringList& clsPermisosUsuario::ColumnasPermisos()
{
    static const QStringList columnas = [] {
        QStringList c;
        for (const ColumnaPermiso& columna : TablaPermisos())
            c.append(columna.nombre);
        return c;
    }();
    return columnas;
}

// The match is exact, case included. Usuario, Nombre and Contrasena give false, as they are not in
// the table.
bool clsPermisosUsuario::EsColumnaPermiso(const QString& columna)
{
    return IndicePorNombre().contains(columna);
}

// Replaces the whole object with the row of `UsuarioElegido`. It returns false when the query
// fails, no row matches, or a value is null, not a number or outside 0..255.
bool clsPermisosUsuario::ObtenerPermisos(const QString& UsuarioElegido)
{
    static const QString sql = [] {
        QString s = u"SELECT `Usuario`, `Nombre`"_s;
        // Column names cannot be bound as parameters, so they are joined into the text from the
        // fixed table; the user name goes through the `?`.
        for (const QString& columna : ColumnasPermisos())
            s += u", `"_s + columna + u'`';
        return s + u" FROM usuario WHERE Usuario=?"_s;
    }();
    const ConjuntoDatos fila = ConsultarDatos(sql, {UsuarioElegido});
    if (!fila.Abierto() || fila.Eof())
        return false;

    // Everything is checked before anything is copied, so a failed load changes nothing.
    clsPermisosUsuario leido;
    const QVariant usuario = fila.Campo(0);
    const QVariant nombre = fila.Campo(1);
    if (usuario.isNull() || nombre.isNull())
        return false;
    leido.Usuario = usuario.toString();
    leido.Nombre = nombre.toString();
    const QList<ColumnaPermiso>& tabla = TablaPermisos();
    for (int i = 0; i < tabla.size(); ++i) {
        // Fields 0 and 1 are Usuario and Nombre, so table entry i is field i + 2: Configuraciones,
        // entry 0, is field 2.
        const QVariant valor = fila.Campo(i + 2);
        bool esNumero = false;
        const int numero = valor.toInt(&esNumero);
        // The range check comes before the narrowing to quint8, where 256 would wrap to 0 and turn
        // a granted permission into a refused one.
        if (valor.isNull() || !esNumero || numero < 0 || numero > 255)
            return false;
        tabla[i].Valor(leido) = quint8(numero);
    }
    *this = leido;
    return true;
}

// Writes the permission columns only. The row is chosen by `UsuarioElegido`, not by the Usuario
// member, so one user's permissions can be saved onto another's row.
bool clsPermisosUsuario::GuardarPermisos(const QString& UsuarioElegido) const
{
    static const QString sql = [] {
        QStringList asignaciones;
        for (const QString& columna : ColumnasPermisos())
            asignaciones.append(u'`' + columna + u"`=?"_s);
        return u"UPDATE usuario SET "_s + asignaciones.join(u", "_s) + u" WHERE Usuario=?"_s;
    }();
    QVariantList valores;
    // Values follow the table order, the same order as the assignments in the text; the user name
    // comes last because its `?` is in the WHERE.
    for (const ColumnaPermiso& columna : TablaPermisos())
        valores.append(int(columna.Valor(*this)));
    valores.append(UsuarioElegido);
    return EjecutarConsulta(sql, valores);
}
