/*
 * Picks the drawer's byte sequence by code and kind of destination and sends it raw. `AbrirCajon`
 * first asks `MotivoSinCajon` whether the settings allow an attempt, then reads the destination
 * again, since its kind decides which table applies. A refusal and a failed send both come back as
 * false, with no message.
 */
#include "core/salida/AbrirCajon.h"

#include <optional>

#include "core/CargarDatos.h"
#include "core/modModulo.h"
#include "core/salida/SalidaCruda.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray Bytes(std::initializer_list<unsigned char> bytes)
{
    // Appended byte by byte because sequences contain 0x00, where a conversion from a C string
    // would stop.
    QByteArray secuencia;
    for (unsigned char b : bytes)
        secuencia.append(static_cast<char>(b));
    return secuencia;
}

QByteArray SecuenciaPuerto(int codigo)
{
    switch (codigo) {
    case 1: return Bytes({0x1B, 0x70, 0x00, 0x64, 0x64});
    case 2: return Bytes({0x1B, 0x70, 0x30, 0x64, 0x64});
    case 3: return Bytes({0x1B, 0x70, 0x01, 0x64, 0x64});
    case 4: return Bytes({0x1B, 0x70, 0x31, 0x64, 0x64});
    case 5: return Bytes({0x1B, 0x70, 0x00, 0x3C, 0xF0});
    case 6: return Bytes({0x1B, 0x70, 0x00, 0x0A, 0x64});
    case 7: return Bytes({0x1C, 0x70, 0x01, 0x00, 0x30});
    case 8: return Bytes({0x1B, 0x70, 0x00, 0x08, 0x20});
    case 9: return Bytes({0x1B, 0x00, 0x08, 0x20});
    case 10: return Bytes({0x1B, 0x70, 0x00, 0x4B, 0x32});
    case 11: return Bytes({0x1B, 0x70, 0x30});
    case 12: return Bytes({0x1B, 0x70, 0x00, 0x3C, 0xD2});
    case 13: return Bytes({0x1B, 0x70, 0x00, 0x19, 0xFA});
    case 14: return Bytes({0x1B, 0x70, 0x00, 0x08, 0x20, 0x1B, 0x69});
    case 15: return Bytes({0x1B, 0x70, 0x00, 0x64, 0xFA});
    case 16: return Bytes({0x1A, 0x1B, 0x4A, 0xFA, 0x1D, 0x56, 0x01});
    case 17: return Bytes({0x5B, 0x5B});
    case 18: return Bytes({0x1B, 0x70, 0x00, 0x64, 0x00});
    case 19: return Bytes({0x1B, 0x70, 0x00, 0x28, 0xA8});
    default: return {};
    }
}

QByteArray SecuenciaImpresora(int codigo)
{
    // Codes 18 and 19 also exist in the port table with other bytes, so this test must come before
    // the fallback; 20 to 22 have a sequence only here.
    if (codigo >= 18 && codigo <= 20)
        return Bytes({0x1B, 0x70, 0x00, 0x19, 0xFA});
    if (codigo == 21 || codigo == 22)
        return Bytes({0x1B, 0x70});
    return SecuenciaPuerto(codigo);
}

} // namespace

QByteArray SecuenciaCajon(int codigo, bool aImpresora)
{
    QByteArray secuencia = aImpresora ? SecuenciaImpresora(codigo) : SecuenciaPuerto(codigo);
    // An unknown code stays empty instead of becoming a lone line end. Code 11 goes out as 3 bytes
    // to a queue and as 5 to a port.
    if (!secuencia.isEmpty() && !(aImpresora && codigo == 11))
        secuencia.append("\r\n");
    return secuencia;
}

bool AbrirCajon()
{
    if (!MotivoSinCajon().isEmpty())
        return false;
    const QString impresora = BuscarDato(u"ImpresoraCajon"_s).value_or(QString());
    const int codigo = modModulo::Estacion.CodigoCajon;
    const DestinoCrudo destino = InterpretarDestino(impresora);
    // Failures are silent by design: the sale goes on without the drawer.
    return EnviarCrudo(impresora, SecuenciaCajon(codigo, destino.tipo == DestinoCrudo::Tipo::Cola))
        == ResultadoCrudo::Enviado;
}

QString MotivoSinCajon()
{
    // A missing key and an empty setting give the same message. The checks run in order,
    // destination before code, and only the first problem found is reported.
    const QString impresora = BuscarDato(u"ImpresoraCajon"_s).value_or(QString());
    if (impresora.isEmpty())
        return u"No hay un puerto de cajón configurado en este equipo."_s;
    if (InterpretarDestino(impresora).tipo == DestinoCrudo::Tipo::Invalido)
        return u"El puerto de cajón configurado (%1) no es un puerto ni una impresora válidos."_s
            .arg(impresora);
    if (modModulo::Estacion.CodigoCajon == 0)
        return u"No hay un código de cajón configurado en este equipo."_s;
    return {};
}
