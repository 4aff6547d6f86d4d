#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/// A serial port for a test: a pair of pseudo-terminals joined by socat. The program's end is
/// mapped as COM<n> in the registry's device table; the test holds the far end, where what
/// the program writes comes out and what the test writes goes in.
class PuertoDePrueba
{
public:
    PuertoDePrueba() = default;
    ~PuertoDePrueba();

    PuertoDePrueba(const PuertoDePrueba&) = delete;
    PuertoDePrueba& operator=(const PuertoDePrueba&) = delete;

    /// Starts the pair and maps `COM<numero>` to the program's end; a failure fails the test
    /// (use under ASSERT_NO_FATAL_FAILURE).
    void Iniciar(int numero);

    /// The program's end, as the device table maps it.
    QString Dispositivo() const { return m_programa; }

    /// Reads the far end until `esperados` bytes came (3 s at most), then a short while more
    /// to show nothing else followed.
    QByteArray Leer(qsizetype esperados);
    /// Writes `datos` into the far end: the program reads them.
    bool Escribir(const QByteArray& datos);

    /// A scale on the far end: once `solicitudes` bytes have come, it answers with `piezas`,
    /// each written `pausa` ms after the one before. Runs beside the test until `Recibido`.
    void Responder(int solicitudes, std::vector<QByteArray> piezas, int pausa = 150);
    /// Every byte the far end received while answering (waits for the answer to end).
    QByteArray Recibido();

    /// The line settings of the program's end as `stty -F DEVICE -a` prints them.
    QString Stty() const;

private:
    QTemporaryDir m_carpeta;
    QProcess m_socat;
    QString m_programa;
    int m_lejano = -1;
    std::thread m_respuesta;
    std::mutex m_candado;
    QByteArray m_recibido;
};
