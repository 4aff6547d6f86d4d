/*
 * Stores, deletes and compares the templates kept in `huelladigital`. Writing acts on the person
 * named by `ParametroDialogo1` and `ParametroDialogo2` in the shared module, while comparing works
 * on rows the caller has already queried. Templates pass through one scratch file in both
 * directions, so two of these operations must not overlap. `CompararMuestra` walks the rows and
 * calls `CargarPlantilla` for each before asking the reader.
 */
#include "login/Huellas.h"

#include <QFile>

#include "core/ArchivoCompleto.h"
#include "core/CarpetaPrograma.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/db/Transaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "platform/LectorHuellas.h"

using namespace Qt::StringLiterals;

namespace {

bool EscribirArchivoPlantilla(const QByteArray& bytes, QString* causa)
{
    QFile archivo(ArchivoPlantilla());
    // Truncation matters: a shorter template would otherwise keep the tail of the previous one.
    // The flush makes a late write error show up here instead of being lost at closing.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || archivo.write(bytes) != bytes.size() || !archivo.flush()) {
        if (causa)
            *causa = archivo.errorString();
        return false;
    }
    return true;
}

// The scratch file written with `bytes` and read back whole.
std::optional<QByteArray> PasarPorArchivo(const QByteArray& bytes, QString* causa)
{
    // A failed write stops here, so the bytes of an earlier template are never read back as this
    // one.
    if (!EscribirArchivoPlantilla(bytes, causa))
        return std::nullopt;
    return LeerArchivoCompleto(ArchivoPlantilla(), causa);
}

// Callers may pass a null `error` when they do not want the cause.
void Poner(QString* error, const QString& texto)
{
    if (error)
        *error = texto;
}

// The mask belongs to the person, not to the finger, so it has no condition on `NumeroHuella` and
// all his rows carry the same value.
bool EscribirMascara(int mascara)
{
    return EjecutarConsulta(
        u"UPDATE huelladigital SET Mascara=? WHERE TipoPersona=? AND CodigoPersona=?"_s,
        {mascara, modModulo::ParametroDialogo2, modModulo::ParametroDialogo1});
}

} // namespace

LectorHuellas* LectorInstalado()
{
    return Servicio<LectorHuellas>::Actual();
}

QString ArchivoPlantilla()
{
    return RutaPrograma(u"hd01.fpt"_s);
}

bool CargarPlantilla(const ConjuntoDatos& fila, std::optional<PlantillaHuella>& plantilla,
                     const LectorHuellas& lector)
{
    const QVariant valor = fila.Campo(u"HuellaDigital"_s);
    if (valor.isNull())
        return false;
    const std::optional<QByteArray> bytes = PasarPorArchivo(valor.toByteArray(), nullptr);
    // Validity is checked before `plantilla` is touched, so on failure it still holds the template
    // of an earlier row; callers must heed the result.
    if (!bytes || !lector.PlantillaValida(*bytes))
        return false;
    if (!plantilla)
        plantilla.emplace();
    plantilla->Datos = *bytes;
    return true;
}

bool GuardarHuella(int NumeroHuella, const QByteArray& plantilla, int mascara, QString* error)
{
    QString causa;
    // The file round trip is done before the transaction starts, so a disk failure leaves the
    // database untouched.
    const std::optional<QByteArray> bytes = PasarPorArchivo(plantilla, &causa);
    if (!bytes) {
        Poner(error, causa);
        return false;
    }
    Conexion& conexion = *modModulo::Conexion;
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(conexion, [&] {
        Transaccion transaccion(conexion);
        // The insert comes first so that the new row also receives the mask. Confirming is last in
        // the chain: a failure of either statement skips it.
        return conexion.Ejecutar(
                   u"INSERT INTO huelladigital (CodigoPersona, TipoPersona, HuellaDigital, "
                   "NumeroHuella) VALUES (?, ?, ?, ?)"_s,
                   {modModulo::ParametroDialogo1, modModulo::ParametroDialogo2, *bytes,
                    NumeroHuella})
            && EscribirMascara(mascara) && transaccion.Confirmar();
    });
    if (!resultado)
        Poner(error, resultado.error.Mensaje);
    return bool(resultado);
}

bool EliminarHuella(int NumeroHuella, int mascara, QString* error)
{
    Conexion& conexion = *modModulo::Conexion;
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(conexion, [&] {
        Transaccion transaccion(conexion);
        // Same order as in `GuardarHuella`: the row goes, the remaining ones get the mask, and
        // only then is the transaction confirmed.
        return EjecutarConsulta(
                   u"DELETE FROM huelladigital WHERE TipoPersona=? AND "
                   "CodigoPersona=? AND NumeroHuella=?"_s,
                   {modModulo::ParametroDialogo2, modModulo::ParametroDialogo1, NumeroHuella})
            && EscribirMascara(mascara) && transaccion.Confirmar();
    });
    modModulo::RsConsulta.Cerrar();
    if (!resultado)
        Poner(error, resultado.error.Mensaje);
    return bool(resultado);
}

std::optional<int> MascaraGuardada(const QString& tipo, const QString& codigo, QString* error)
{
    const ConjuntoDatos filas = ConsultarDatos(
        u"SELECT Mascara FROM huelladigital WHERE TipoPersona=? AND CodigoPersona=?"_s,
        {tipo, codigo});
    // A query that failed is kept apart from one without rows: the first gives nothing, the second
    // gives 0.
    if (!filas.Abierto()) {
        Poner(error, filas.UltimoError().Mensaje);
        return std::nullopt;
    }
    if (filas.Eof())
        return 0;
    bool numero = false;
    const int mascara = filas.Campo(0).toInt(&numero);
    // A NULL mask fails the conversion too but counts as 0, the value `toInt` leaves; text such as
    // "abc" is an error.
    if (!numero && !filas.Campo(0).isNull()) {
        Poner(error, u"máscara no numérica"_s);
        return std::nullopt;
    }
    return mascara;
}

ResultadoMuestra CompararMuestra(const QByteArray& muestra, ConjuntoDatos& filas,
                                 std::optional<PlantillaHuella>& plantilla,
                                 const LectorHuellas& lector,
                                 const std::function<bool(const QString& codigo)>& aceptar)
{
    ResultadoMuestra resultado;
    // With no rows there is nothing to compare, and that is reported as a failed sample.
    if (!filas.Abierto() || filas.NumeroRegistros() == 0) {
        resultado.fallida = true;
        return resultado;
    }
    for (filas.MoverPrimero(); !filas.Eof(); filas.MoverSiguiente()) {
        if (!CargarPlantilla(filas, plantilla, lector)) {
            resultado.fallida = true;
            // A bad template spoils only its own row; the search goes on with the next.
            continue;
        }
        const std::optional<bool> verificada = lector.Verificar(muestra, plantilla->Datos);
        // No value means the reader could not compare at all, unlike a false, which is a plain
        // mismatch and lets the search continue.
        if (!verificada) {
            resultado.fallida = true;
            return resultado;
        }
        const QString codigo = filas.Campo(u"CodigoPersona"_s).toString();
        // A match that `aceptar` refuses is treated like a mismatch, so a later row can still win.
        if (*verificada && (!aceptar || aceptar(codigo))) {
            resultado.codigo = codigo;
            return resultado;
        }
        resultado.fallida = true;
    }
    return resultado;
}
