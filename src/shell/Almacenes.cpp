/*
 * Keeps the list of warehouses, which lives in two places: a `dato` row "AlmacenNN" holds the
 * name, and a column of the same name in table `almacen` holds the stock. Adding takes the lowest
 * free number, makes the column if it is not there and then writes the row; removing deletes the
 * row and leaves the column, so a number used again may find old stock. The two menu functions
 * check the right, gather the user's answers and then call `Dar` or `Quitar`, which write in a
 * transaction.
 */
#include "shell/Almacenes.h"

#include <QRegularExpression>
#include <QSet>

#include "core/Dialogos.h"
#include "core/IdentificadorValido.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

const QString permisoAlmacenes = u"ModificarTablas"_s;
const QString tituloNombre = u"Nombre del Almacen"_s;
const QString pedirNombre = u"Ingrese el Nombre del Nuevo Almacen.\r\n"
                            "Use solo letras(A-Z) y numeros(0-9).\r\n"
                            "No usar espacios, en su lugar use guión bajo."_s;
const QString descripcionAlmacen =
    u"Texto - Nombre de cada uno de los almacenes que tiene la empresa."_s;
const QString preguntaReusar = u"¿Deseas utilizar el registro de existencias que ya existe?, "
                               "elige no, para comenzar el inventario en ceros."_s;
const QString preguntaConservar =
    u"Deseas conservar el registro de existencias que tenia el almacén: ''"_s;
const QString tituloAviso = u"Aviso"_s;
const QString sinNumeros = u"La empresa ya tiene 99 almacenes, no es posible agregar otro."_s;
const QString falloAgregar = u"No se pudo agregar el almacén."_s;
const QString falloEliminar = u"No se pudo eliminar el almacén."_s;
const QString caracteresValidos =
    u"AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789_"_s;
constexpr int modoAlmacenes = 12;
// `EstadoDialogo` carries the mode into "FrmEliminar" and the outcome back; this value means that
// a warehouse was chosen.
constexpr int elegido = 1;

QString Clave(const QString& numero)
{
    return u"Almacen"_s + numero;
}

bool NumeroValido(const QString& numero)
{
    static const QRegularExpression dosDigitos(u"^[0-9]{2}$"_s);
    // Two digits are required: "07" passes, while "7" and "00" do not.
    return dosDigitos.match(numero).hasMatch() && numero != u"00"_s;
}

bool ConPermiso()
{
    // Without a current user the right passed on is 0.
    const quint8 permiso =
        modModulo::UsuarioActual ? modModulo::UsuarioActual->ModificarTablas : quint8(0);
    return VerificarPermiso(permiso, permisoAlmacenes) != 0;
}

// Cancel and an empty answer give empty.
QString PedirNombre(const QList<Almacenes::Almacen>& almacenes)
{
    // A name that is invalid or taken brings the same question back, without a further message,
    // until it is accepted or cancelled.
    for (;;) {
        const std::optional<QString> nombre =
            Dialogos::Actual().Entrada(pedirNombre, tituloNombre, QString());
        if (!nombre || nombre->isEmpty())
            return {};
        if (Almacenes::NombreValido(*nombre) && !Almacenes::NombreRepetido(almacenes, *nombre))
            return *nombre;
    }
}

} // namespace

bool Almacenes::Lista(QList<Almacen>& almacenes)
{
    almacenes.clear();
    // LIKE also finds keys that merely begin with the word, so each key is checked again below:
    // "AlmacenCentral" leaves "Central", which is no number, and is skipped.
    ConjuntoDatos filas =
        ConsultarDatos(u"SELECT Dato, Valor FROM dato WHERE Dato LIKE 'Almacen%' ORDER BY Dato"_s);
    // False means that the list could not be read, which callers must keep apart from an empty
    // list: otherwise number 01 would look free.
    if (!filas.Abierto())
        return false;
    for (; !filas.Eof(); filas.MoverSiguiente()) {
        const QString clave = filas.Campo(0).toString();
        const QString numero = clave.mid(7);
        if (clave.startsWith(u"Almacen"_s) && NumeroValido(numero))
            almacenes.append({numero, filas.Campo(1).toString()});
    }
    return true;
}

QString Almacenes::NumeroLibre(const QList<Almacen>& almacenes)
{
    QSet<QString> usados;
    for (const Almacen& almacen : almacenes)
        usados.insert(almacen.numero);
    // Gaps are filled first: with 01, 02 and 04 in use the result is 03. Empty when all numbers up
    // to `Maximo` are taken.
    for (int i = 1; i <= Maximo; ++i) {
        const QString numero = u"%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        if (!usados.contains(numero))
            return numero;
    }
    return {};
}

bool Almacenes::NombreValido(const QString& nombre)
{
    if (nombre.isEmpty())
        return false;
    for (const QChar c : nombre)
        if (!caracteresValidos.contains(c))
            return false;
    return true;
}

bool Almacenes::NombreRepetido(const QList<Almacen>& almacenes, const QString& nombre)
{
    // Case is ignored, so "NORTE" repeats "Norte".
    for (const Almacen& almacen : almacenes)
        if (almacen.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Almacenes::Columna(const QString& numero)
{
    // The result is pasted into SQL, where a column name cannot be bound as a value; `Dar` and
    // `Quitar` therefore take an empty result as a refusal.
    if (!NumeroValido(numero))
        return {};
    const QString columna = Clave(numero);
    return IdentificadorValido(columna) ? columna : QString();
}

bool Almacenes::ColumnaExiste(const QString& columna, bool& leida)
{
    // By name, not by counting: a column missing below the highest one is not taken as there.
    const ConjuntoDatos filas = ConsultarDatos(
        u"SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
        "AND TABLE_NAME='almacen' AND COLUMN_NAME=?"_s,
        {columna});
    // Lets the caller tell a failed query from a missing column, since both return false.
    leida = filas.Abierto();
    return leida && !filas.Eof();
}

bool Almacenes::AgregarColumna(const QString& columna)
{
    if (!IdentificadorValido(columna))
        return false;
    // The default fills existing rows with 0, so a new column needs no zeroing. ALTER TABLE
    // commits implicitly in MySQL, which is why this runs before the transaction of `Dar` and not
    // within it. If `Dar` then fails, the column stays and the next attempt finds it.
    return EjecutarConsulta(u"ALTER TABLE almacen ADD "_s + columna + u" double default 0"_s);
}

bool Almacenes::Dar(const QString& numero, const QString& nombre, bool enCeros)
{
    const QString columna = Columna(numero);
    if (columna.isEmpty() || !modModulo::Conexion)
        return false;
    // Zeroing and registering go together, so that old stock is not wiped for a warehouse that was
    // never added.
    return bool(EjecutarEnTransaccion(*modModulo::Conexion, [&] {
        if (enCeros && !EjecutarConsulta(u"UPDATE almacen SET "_s + columna + u"=0"_s))
            return false;
        return EjecutarConsulta(u"INSERT INTO dato (Dato, Valor, Descripcion) VALUES (?, ?, ?)"_s,
                                {Clave(numero), nombre, descripcionAlmacen});
    }));
}

bool Almacenes::Quitar(const QString& numero, const QString& nombre, bool enCeros)
{
    const QString columna = Columna(numero);
    if (columna.isEmpty() || !modModulo::Conexion)
        return false;
    Conexion& conexion = *modModulo::Conexion;
    return bool(EjecutarEnTransaccion(conexion, [&] {
        // Another station may have removed it and given its number to a new warehouse.
        ConjuntoDatos rs;
        // Key and name must both match. No affected row means that the warehouse is no longer the
        // one the user chose, and the function stops before zeroing a column that may now serve
        // another.
        if (!EjecutarConsulta(conexion, rs, u"DELETE FROM dato WHERE Dato=? AND Valor=?"_s,
                              {Clave(numero), nombre})
            || rs.FilasAfectadas() != 1)
            return false;
        // The column is only emptied, never dropped; with `enCeros` false its stock waits for the
        // next warehouse of this number.
        return !enCeros || EjecutarConsulta(u"UPDATE almacen SET "_s + columna + u"=0"_s);
    }));
}

void MnuAgregarAlmacen()
{
    if (!ConPermiso())
        return;
    QList<Almacenes::Almacen> almacenes;
    if (!Almacenes::Lista(almacenes))
        return;
    const QString numero = Almacenes::NumeroLibre(almacenes);
    if (numero.isEmpty()) {
        MsgBox(sinNumeros, Botones::Aceptar, Icono::Informacion, tituloAviso);
        return;
    }
    const QString nombre = PedirNombre(almacenes);
    if (nombre.isEmpty())
        return;
    const QString columna = Almacenes::Columna(numero);
    bool leida = false;
    // The number is free, yet its column may remain from a removed warehouse.
    const bool existe = Almacenes::ColumnaExiste(columna, leida);
    if (!leida)
        return;
    // Every answer is taken before anything is written.
    bool enCeros = false;
    if (existe) {
        // Only an explicit yes keeps the old stock; no, the default answer, starts from zero. For
        // a column just made, `enCeros` stays false because it already holds zeros.
        enCeros = MsgBox(preguntaReusar, Botones::SiNo, Icono::Pregunta, tituloAviso, Respuesta::No)
            != Respuesta::Si;
    } else if (!Almacenes::AgregarColumna(columna)) {
        MsgBox(falloAgregar, Botones::Aceptar, Icono::Advertencia, tituloAviso);
        return;
    }
    if (!Almacenes::Dar(numero, nombre, enCeros))
        MsgBox(falloAgregar, Botones::Aceptar, Icono::Advertencia, tituloAviso);
}

void MnuEliminarAlmacen()
{
    if (!ConPermiso())
        return;
    // The mode has to be set before the window opens, and the two parameters are cleared so that
    // values left by another dialog cannot pass for a choice.
    modModulo::EstadoDialogo = modoAlmacenes;
    modModulo::ParametroDialogo1.clear();
    modModulo::ParametroDialogo2.clear();
    if (!RegistroVentanas::Abrir(u"FrmEliminar"_s) || modModulo::EstadoDialogo != elegido)
        return;
    const QString numero = modModulo::ParametroDialogo1;
    const QString nombre = modModulo::ParametroDialogo2;
    // Checked before the question, so the user is not asked about a number that `Quitar` would
    // refuse.
    if (Almacenes::Columna(numero).isEmpty())
        return;
    // The old stock is kept only on yes; the default answer empties the column.
    const bool enCeros = MsgBox(preguntaConservar + nombre + u"''"_s, Botones::SiNo,
                                Icono::Pregunta, tituloAviso, Respuesta::No)
        != Respuesta::Si;
    if (!Almacenes::Quitar(numero, nombre, enCeros))
        MsgBox(falloEliminar, Botones::Aceptar, Icono::Advertencia, tituloAviso);
}
