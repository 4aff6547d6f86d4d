/*
 * Turns files dropped in a folder into finger reads. A timer calls Revisar, which removes each
 * sample file and passes its bytes to the receiver set by Iniciar; Detener stops the timer and
 * clears that receiver. Templates are built and compared by digest, without using the folder or
 * the receiver.
 */
#include "platform/LectorHuellasArchivos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

const QByteArray cabecera("KVHD\x01", 5);
constexpr qint64 limiteMuestra = 1024 * 1024;

QByteArray Huella(const QByteArray& muestra)
{
    return QCryptographicHash::hash(muestra, QCryptographicHash::Sha256);
}

} // namespace

LectorHuellasArchivos::LectorHuellasArchivos(const QString& carpeta)
    : m_carpeta(carpeta)
{
    m_temporizador.setInterval(250);
    QObject::connect(&m_temporizador, &QTimer::timeout, [this] { Revisar(); });
}

void LectorHuellasArchivos::Iniciar(AlLeer alLeer)
{
    m_alLeer = std::move(alLeer);
    m_temporizador.start();
}

void LectorHuellasArchivos::Detener()
{
    m_temporizador.stop();
    m_alLeer = nullptr;
}

void LectorHuellasArchivos::Revisar()
{
    const QDir carpeta(m_carpeta);
    const QStringList archivos =
        carpeta.entryList({QStringLiteral("*.muestra")}, QDir::Files, QDir::Name);
    for (const QString& nombre : archivos) {
        // Tested before each file, so once the receiver is cleared the remaining files stay in the
        // folder unread.
        if (!m_alLeer)
            return;
        QFile archivo(carpeta.filePath(nombre));
        // A sample is read once: whatever happens to it, it goes.
        QByteArray muestra;
        // A file above 1048576 bytes is not loaded; like an empty one, it is removed without
        // reaching the receiver.
        if (archivo.size() <= limiteMuestra && archivo.open(QIODevice::ReadOnly))
            muestra = archivo.readAll();
        archivo.close();
        archivo.remove();
        if (!muestra.isEmpty())
            m_alLeer(muestra);
    }
}

QByteArray LectorHuellasArchivos::CrearPlantilla(const QList<QByteArray>& muestras) const
{
    // The count is tested first, so first() is never called on an empty list.
    if (muestras.size() < MuestrasPorHuella() || muestras.first().isEmpty())
        return {};
    for (const QByteArray& muestra : muestras)
        if (muestra != muestras.first())
            return {};
    // The result is 5 header bytes plus 32 digest bytes, the 37 that PlantillaValida requires.
    return cabecera + Huella(muestras.first());
}

bool LectorHuellasArchivos::PlantillaValida(const QByteArray& plantilla) const
{
    return plantilla.size() == cabecera.size() + 32 && plantilla.startsWith(cabecera);
}

std::optional<bool> LectorHuellasArchivos::Verificar(const QByteArray& muestra,
                                                     const QByteArray& plantilla) const
{
    // No result, as opposed to false, means there was nothing comparable: an empty sample or a
    // template of another form.
    if (muestra.isEmpty() || !PlantillaValida(plantilla))
        return std::nullopt;
    return plantilla.mid(cabecera.size()) == Huella(muestra);
}
