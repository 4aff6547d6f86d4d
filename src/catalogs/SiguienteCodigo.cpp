#include "catalogs/SiguienteCodigo.h"

QString SiguienteCodigo(const QString& codigo)
{
    qsizetype inicio = codigo.size();
    while (inicio > 0 && codigo[inicio - 1] >= u'0' && codigo[inicio - 1] <= u'9')
        --inicio;
    if (inicio == codigo.size())
        return codigo;
    // Added digit by digit, so a run longer than any integer still counts on.
    QString siguiente = codigo;
    qsizetype i = siguiente.size() - 1;
    for (; i >= inicio && siguiente[i] == u'9'; --i)
        siguiente[i] = u'0';
    if (i >= inicio)
        siguiente[i] = QChar(siguiente[i].unicode() + 1);
    else
        siguiente.insert(inicio, u'1');
    return siguiente;
}
