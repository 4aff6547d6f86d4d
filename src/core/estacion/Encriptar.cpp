/*
 * Shifts each byte by a byte of the repeating key, up in mode 1 and down in mode 2. The other
 * overloads supply the installation's key or read the mode from text, and end in the same loop.
 */
#include "core/estacion/Encriptar.h"

#include "core/Instalacion.h"

using namespace Qt::StringLiterals;

QByteArray Encriptar(const QByteArray& texto, int modo, const QByteArray& clave)
{
    if ((modo != 1 && modo != 2) || clave.isEmpty())
        return {};
    QByteArray resultado(texto.size(), Qt::Uninitialized);
    qsizetype posicion = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // The walk never reaches the key's last character; stored passwords depend on it.
        if (++posicion >= clave.size())
            posicion = 1;
        // The casts keep bytes above 127 positive where char is signed.
        const int t = static_cast<unsigned char>(texto[i]);
        const int k = static_cast<unsigned char>(clave[posicion - 1]);
        int c;
        if (modo == 1) {
            c = t + k;
            // Wraps by 255: 200 with key byte 100 gives 300, stored as 45; back, 45 - 100 = -55
            // gives 200.
            if (c > 255)
                c -= 255;
        } else {
            c = t - k;
            if (c < 0)
                c += 255;
        }
        resultado[i] = char(c);
    }
    return resultado;
}

QByteArray Encriptar(const QByteArray& texto, int modo)
{
    return Encriptar(texto, modo, Instalacion().ClaveContrasenas());
}

QByteArray Encriptar(const QByteArray& texto, const QString& modo)
{
    bool esNumero = false;
    const int numero = modo.trimmed().toInt(&esNumero);
    return esNumero ? Encriptar(texto, numero) : QByteArray();
}
