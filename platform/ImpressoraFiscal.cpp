#include "platform/ImpressoraFiscal.h"
#include "base/Caminhos.h"
#include "base/Dinheiro.h"
#include "base/Relogio.h"
#include "platform/Estacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QThread>
#include <QDeadlineTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kColunas = 48;
constexpr int kMaxAliquotas = 16;
constexpr int kTamanhoRetornoAliquotas = 79;
// Largest unit value, item discount and quantity the printer holds
// (8 digits with 2 decimals; 4 whole digits with 3 decimals).
constexpr qint64 kMaxValor = 99999999;
constexpr qint64 kMaxQuantidadeMilesimos = 9999999;
constexpr int kMaxLinhasMensagem = 8;

// ------------------------------------------------------------------ state

struct Item {
    QString codigo;
    QString descricao;
    QString aliquota;    // as printed: "FF", "II", "NN", "T18,00", "S05,00"
    qint64 milesimos = 0;
    qint64 unitario = 0; // cents
    qint64 desconto = 0; // cents
    qint64 total = 0;    // cents, after the item's discount
};

struct Cupom {
    qint64 coo = 0;
    QList<Item> itens;
    bool fechando = false; // closing started: only payments and the end
    qint64 ajuste = 0;     // discount (negative) or addition (positive)
    qint64 pago = 0;

    qint64 subtotal() const
    {
        qint64 s = 0;
        for (const Item &i : itens)
            s += i.total;
        return s;
    }
    qint64 total() const { return subtotal() + ajuste; }
};

struct Movimento {
    QDate data;
    qint64 vendaBruta = 0;
    qint64 descontos = 0;
    qint64 acrescimos = 0;
    qint64 cancelamentos = 0;
    int cupons = 0;
    int cancelados = 0;
    QMap<QString, qint64> porAliquota;

    qint64 vendaLiquida() const { return vendaBruta - descontos + acrescimos - cancelamentos; }
};

struct Reducao {
    int crz = 0;
    QDate data;
    qint64 vendaLiquida = 0;
    qint64 gt = 0;
};

struct Aliquota {
    int valor = 0; // hundredths of percent
    bool iss = false;
};

struct Estado {
    QString serie; // the printer's serial number
    // Where the printer stands: a digest of the machine's id and the
    // printer's folder. A state read anywhere else was moved there on this
    // machine (the same printer), or copied there (the program's folder
    // copied to install another workstation, a disk cloned): that is
    // another printer.
    QString origem;
    // The printer's folder when the state was written (its real path), to
    // tell a move from a copy.
    QString lugar;
    // The serial numbers this printer had before its state could be another
    // printer's too, oldest first: a state written before printers knew
    // where they stand, or while the machine used the id it kept itself
    // before the system gave it one (a cloned disk carries both). The
    // printer took a new one each time; the coupons recorded with them are
    // found by them.
    QStringList seriesAnteriores;
    // How many times the state was written: a copy of it older than its
    // printer has written fewer than the machine's register recorded.
    qint64 gravacao = 0;
    qint64 coo = 0;
    int crz = 0;
    qint64 gt = 0;
    QDate dataZ;
    QList<Aliquota> aliquotas;
    QStringList formas;
    std::optional<Cupom> cupom;
    Movimento movimento;
    QList<Reducao> memoria;
    // The last document printed, for the cancellation of the last coupon.
    QString ultimoTipo;  // "CUPOM", "CANCELAMENTO", "LEITURA X", ...
    qint64 ultimoCoo = 0;
    qint64 ultimoTotal = 0;
    QDate ultimoData;
    // When the last document is a cancellation: the coupon it cancelled, and
    // whether that coupon was still open.
    qint64 ultimoCancelado = 0;
    bool canceladoAberto = false;
};

QString dataJson(const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
QDate deDataJson(const QJsonValue &v) { return QDate::fromString(v.toString(), Qt::ISODate); }
qint64 inteiro(const QJsonValue &v) { return qint64(v.toDouble()); }

QJsonObject paraJson(const Item &i)
{
    return QJsonObject{{"codigo", i.codigo},          {"descricao", i.descricao}, {"aliquota", i.aliquota},
                       {"milesimos", double(i.milesimos)}, {"unitario", double(i.unitario)},
                       {"desconto", double(i.desconto)},   {"total", double(i.total)}};
}

Item itemDe(const QJsonObject &o)
{
    Item i;
    i.codigo = o.value("codigo").toString();
    i.descricao = o.value("descricao").toString();
    i.aliquota = o.value("aliquota").toString();
    i.milesimos = inteiro(o.value("milesimos"));
    i.unitario = inteiro(o.value("unitario"));
    i.desconto = inteiro(o.value("desconto"));
    i.total = inteiro(o.value("total"));
    return i;
}

QJsonObject paraJson(const Estado &e)
{
    QJsonObject o;
    o["serie"] = e.serie;
    o["origem"] = e.origem;
    o["lugar"] = e.lugar;
    if (!e.seriesAnteriores.isEmpty())
        o["seriesAnteriores"] = QJsonArray::fromStringList(e.seriesAnteriores);
    o["gravacao"] = double(e.gravacao);
    o["coo"] = double(e.coo);
    o["crz"] = e.crz;
    o["gt"] = double(e.gt);
    o["dataZ"] = dataJson(e.dataZ);
    QJsonArray aliq;
    for (const Aliquota &a : e.aliquotas)
        aliq.append(QJsonObject{{"valor", a.valor}, {"iss", a.iss}});
    o["aliquotas"] = aliq;
    o["formas"] = QJsonArray::fromStringList(e.formas);
    if (e.cupom) {
        QJsonArray itens;
        for (const Item &i : e.cupom->itens)
            itens.append(paraJson(i));
        o["cupom"] = QJsonObject{{"coo", double(e.cupom->coo)},
                                 {"itens", itens},
                                 {"fechando", e.cupom->fechando},
                                 {"ajuste", double(e.cupom->ajuste)},
                                 {"pago", double(e.cupom->pago)}};
    }
    const Movimento &m = e.movimento;
    QJsonObject porAliq;
    for (auto it = m.porAliquota.cbegin(); it != m.porAliquota.cend(); ++it)
        porAliq[it.key()] = double(it.value());
    o["movimento"] = QJsonObject{{"data", dataJson(m.data)},
                                 {"vendaBruta", double(m.vendaBruta)},
                                 {"descontos", double(m.descontos)},
                                 {"acrescimos", double(m.acrescimos)},
                                 {"cancelamentos", double(m.cancelamentos)},
                                 {"cupons", m.cupons},
                                 {"cancelados", m.cancelados},
                                 {"porAliquota", porAliq}};
    QJsonArray memoria;
    for (const Reducao &r : e.memoria)
        memoria.append(QJsonObject{{"crz", r.crz},
                                   {"data", dataJson(r.data)},
                                   {"vendaLiquida", double(r.vendaLiquida)},
                                   {"gt", double(r.gt)}});
    o["memoria"] = memoria;
    o["ultimo"] = QJsonObject{{"tipo", e.ultimoTipo},
                              {"coo", double(e.ultimoCoo)},
                              {"total", double(e.ultimoTotal)},
                              {"data", dataJson(e.ultimoData)},
                              {"cancelado", double(e.ultimoCancelado)},
                              {"canceladoAberto", e.canceladoAberto}};
    return o;
}

Estado estadoDe(const QJsonObject &o)
{
    Estado e;
    e.serie = o.value("serie").toString();
    e.origem = o.value("origem").toString();
    e.lugar = o.value("lugar").toString();
    // One earlier serial number, as the version before kept it.
    if (const QString anterior = o.value("serieAnterior").toString(); !anterior.isEmpty())
        e.seriesAnteriores << anterior;
    for (const QJsonValue &v : o.value("seriesAnteriores").toArray())
        if (!e.seriesAnteriores.contains(v.toString()))
            e.seriesAnteriores << v.toString();
    e.gravacao = inteiro(o.value("gravacao"));
    e.coo = inteiro(o.value("coo"));
    e.crz = o.value("crz").toInt();
    e.gt = inteiro(o.value("gt"));
    e.dataZ = deDataJson(o.value("dataZ"));
    for (const QJsonValue &v : o.value("aliquotas").toArray())
        e.aliquotas.append({v.toObject().value("valor").toInt(), v.toObject().value("iss").toBool()});
    for (const QJsonValue &v : o.value("formas").toArray())
        e.formas.append(v.toString());
    if (o.value("cupom").isObject()) {
        const QJsonObject c = o.value("cupom").toObject();
        Cupom cupom;
        cupom.coo = inteiro(c.value("coo"));
        for (const QJsonValue &v : c.value("itens").toArray())
            cupom.itens.append(itemDe(v.toObject()));
        cupom.fechando = c.value("fechando").toBool();
        cupom.ajuste = inteiro(c.value("ajuste"));
        cupom.pago = inteiro(c.value("pago"));
        e.cupom = cupom;
    }
    const QJsonObject m = o.value("movimento").toObject();
    e.movimento.data = deDataJson(m.value("data"));
    e.movimento.vendaBruta = inteiro(m.value("vendaBruta"));
    e.movimento.descontos = inteiro(m.value("descontos"));
    e.movimento.acrescimos = inteiro(m.value("acrescimos"));
    e.movimento.cancelamentos = inteiro(m.value("cancelamentos"));
    e.movimento.cupons = m.value("cupons").toInt();
    e.movimento.cancelados = m.value("cancelados").toInt();
    const QJsonObject porAliq = m.value("porAliquota").toObject();
    for (auto it = porAliq.begin(); it != porAliq.end(); ++it)
        e.movimento.porAliquota[it.key()] = inteiro(it.value());
    for (const QJsonValue &v : o.value("memoria").toArray()) {
        const QJsonObject r = v.toObject();
        e.memoria.append({r.value("crz").toInt(), deDataJson(r.value("data")), inteiro(r.value("vendaLiquida")),
                          inteiro(r.value("gt"))});
    }
    const QJsonObject u = o.value("ultimo").toObject();
    e.ultimoTipo = u.value("tipo").toString();
    e.ultimoCoo = inteiro(u.value("coo"));
    e.ultimoTotal = inteiro(u.value("total"));
    e.ultimoData = deDataJson(u.value("data"));
    e.ultimoCancelado = inteiro(u.value("cancelado"));
    e.canceladoAberto = u.value("canceladoAberto").toBool();
    return e;
}

// ------------------------------------------------------------------ tape

QString valor(qint64 centavos) { return Dinheiro::deCentavos(centavos).formatado(); }

QString linha(const QString &esquerda, const QString &direita)
{
    const int espaco = kColunas - int(esquerda.size()) - int(direita.size());
    if (espaco < 1)
        return (esquerda + QLatin1Char(' ') + direita).left(kColunas);
    return esquerda + QString(espaco, QLatin1Char(' ')) + direita;
}

QString centro(const QString &t)
{
    const int margem = qMax(0, (kColunas - int(t.size())) / 2);
    return QString(margem, QLatin1Char(' ')) + t;
}

QString aliquotaTexto(const Aliquota &a)
{
    return (a.iss ? QStringLiteral("S") : QStringLiteral("T")) + valor(a.valor).rightJustified(5, QLatin1Char('0'));
}

QString cooTexto(qint64 coo) { return QString::number(coo).rightJustified(6, QLatin1Char('0')); }

struct Impressao {
    Estado estado;
    QStringList bobina; // lines printed by this call
    bool alterado = false;

    void cabecalho(const QString &titulo, qint64 coo)
    {
        bobina << QString(kColunas, QLatin1Char('='))
               << centro(QStringLiteral("SIMULADOR DE IMPRESSORA FISCAL"))
               << linha(QStringLiteral("FAB:"), estado.serie)
               << linha(Relogio::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                        QStringLiteral("COO: ") + cooTexto(coo))
               << QString(kColunas, QLatin1Char('-')) << centro(titulo) << QString(kColunas, QLatin1Char('-'));
        alterado = true;
    }
    void rodape()
    {
        bobina << linha(QStringLiteral("GT:"), valor(estado.gt)) << QString(kColunas, QLatin1Char('=')) << QString();
    }
    void documento(const QString &tipo, qint64 coo, qint64 total = 0)
    {
        estado.ultimoTipo = tipo;
        estado.ultimoCoo = coo;
        estado.ultimoTotal = total;
        estado.ultimoData = Relogio::hoje();
        estado.ultimoCancelado = 0;
        estado.canceladoAberto = false;
    }
    // The cancellation of coupon `cancelado` printed as document `coo`.
    void cancelamento(qint64 coo, qint64 cancelado, bool aberto)
    {
        documento(QStringLiteral("CANCELAMENTO"), coo);
        estado.ultimoCancelado = cancelado;
        estado.canceladoAberto = aberto;
    }

    void movimentoDoDia()
    {
        Movimento &m = estado.movimento;
        if (!m.data.isValid())
            m.data = Relogio::hoje();
        bobina << linha(QStringLiteral("VENDA BRUTA DIÁRIA R$"), valor(m.vendaBruta))
               << linha(QStringLiteral("DESCONTOS R$"), valor(m.descontos))
               << linha(QStringLiteral("ACRÉSCIMOS R$"), valor(m.acrescimos))
               << linha(QStringLiteral("CANCELAMENTOS R$"), valor(m.cancelamentos))
               << linha(QStringLiteral("VENDA LÍQUIDA R$"), valor(m.vendaLiquida()))
               << linha(QStringLiteral("CUPONS EMITIDOS"), QString::number(m.cupons))
               << linha(QStringLiteral("CUPONS CANCELADOS"), QString::number(m.cancelados));
        bobina << QStringLiteral("TOTALIZADORES PARCIAIS:");
        if (m.porAliquota.isEmpty())
            bobina << QStringLiteral("  NENHUMA VENDA NO DIA");
        for (auto it = m.porAliquota.cbegin(); it != m.porAliquota.cend(); ++it)
            bobina << linha(QStringLiteral("  ") + it.key(), valor(it.value()));
        bobina << QStringLiteral("ALÍQUOTAS PROGRAMADAS:");
        if (estado.aliquotas.isEmpty())
            bobina << QStringLiteral("  NENHUMA");
        for (int i = 0; i < estado.aliquotas.size(); ++i)
            bobina << linha(QStringLiteral("  %1").arg(i + 1, 2, 10, QLatin1Char('0')),
                            aliquotaTexto(estado.aliquotas.at(i)) +
                                (estado.aliquotas.at(i).iss ? QStringLiteral(" ISS") : QStringLiteral(" ICMS")));
    }

    // Cancels the open coupon (a cancellation printed on it).
    void cancelarAberto()
    {
        const Cupom c = *estado.cupom;
        Movimento &m = estado.movimento;
        m.vendaBruta += c.subtotal();
        m.cancelamentos += c.subtotal();
        ++m.cancelados;
        estado.cupom.reset();
        bobina << QString(kColunas, QLatin1Char('-')) << centro(QStringLiteral("CUPOM FISCAL CANCELADO"))
               << linha(QStringLiteral("COO: ") + cooTexto(c.coo), QStringLiteral("VALOR R$ ") + valor(c.subtotal()));
        rodape();
        cancelamento(c.coo, c.coo, true);
        alterado = true;
    }

    void reducaoZ()
    {
        if (estado.cupom)
            cancelarAberto();
        const QDate dia = estado.movimento.data.isValid() ? estado.movimento.data : Relogio::hoje();
        ++estado.coo;
        ++estado.crz;
        cabecalho(QStringLiteral("REDUÇÃO Z"), estado.coo);
        bobina << linha(QStringLiteral("MOVIMENTO DO DIA:"), dia.toString(QStringLiteral("dd/MM/yyyy")))
               << linha(QStringLiteral("CRZ:"), QString::number(estado.crz).rightJustified(4, QLatin1Char('0')));
        movimentoDoDia();
        rodape();
        estado.memoria.append({estado.crz, dia, estado.movimento.vendaLiquida(), estado.gt});
        estado.dataZ = dia;
        estado.movimento = Movimento();
        documento(QStringLiteral("REDUÇÃO Z"), estado.coo);
    }
};

// ------------------------------------------------------------------ setup and forced results

struct Forcado {
    int depoisDe;
    int codigo;
};

QMap<QString, QList<Forcado>> &forcados()
{
    static QMap<QString, QList<Forcado>> f;
    return f;
}

std::optional<int> resultadoForcado(const QString &funcao)
{
    auto it = forcados().find(funcao);
    if (it == forcados().end() || it->isEmpty())
        return std::nullopt;
    Forcado &f = it->first();
    if (f.depoisDe > 0) {
        --f.depoisDe;
        return std::nullopt;
    }
    const int codigo = f.codigo;
    it->removeFirst();
    return codigo;
}

// A serial number no other printer has: "SF" and 18 random digits.
QString novaSerie()
{
    QRandomGenerator *r = QRandomGenerator::system();
    return QStringLiteral("SF%1%2")
        .arg(r->bounded(1000000000), 9, 10, QLatin1Char('0'))
        .arg(r->bounded(1000000000), 9, 10, QLatin1Char('0'));
}

Estado estadoNovo(const QString &origem)
{
    Estado e;
    e.serie = novaSerie();
    e.origem = origem;
    e.formas = SimuladorFiscal::formasPadrao();
    return e;
}

// Writes `arquivo` whole or leaves it as it was; `erro` says why it could not.
bool gravarTexto(const QString &arquivo, const QByteArray &dados, QString *erro = nullptr)
{
    QSaveFile f(arquivo);
    const bool gravado = f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size() && f.commit();
    if (!gravado && erro)
        *erro = f.errorString();
    return gravado;
}

// ------------------------------------------------------------------ one program at a time

// Why the last call answered 0 or -5 when its code alone does not say it.
QString &ultimaFalha()
{
    static QString f;
    return f;
}
// The call's result `codigo`, `motivo` told to the clerk beside it.
int falhar(int codigo, const QString &motivo)
{
    ultimaFalha() = motivo;
    return codigo;
}

int &esperaPorta()
{
    static int ms = 5000;
    return ms;
}

// The printer held by one program from the read of its state to the write,
// as the port of a real printer is: an OS lock on the file "impressora.lock"
// in its folder (left there: a copy of the folder takes no lock with it,
// and the lock goes with the program that held it, however it ended). A
// second program waits for it, at most esperaPorta(); a call that only
// reads holds it too, so it never reads a state half done.
class Porta {
public:
    explicit Porta(const QString &pasta)
    {
        const QByteArray arquivo = QFile::encodeName(QDir(pasta).filePath(QStringLiteral("impressora.lock")));
        m_descritor = ::open(arquivo.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_descritor < 0) // made by another user: reading it is enough to hold it
            m_descritor = ::open(arquivo.constData(), O_RDONLY | O_CLOEXEC);
        if (m_descritor < 0) {
            m_erro = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        const QDeadlineTimer prazo(esperaPorta());
        while (::flock(m_descritor, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                m_erro = QString::fromLocal8Bit(std::strerror(errno));
                return;
            }
            if (prazo.hasExpired()) {
                m_ocupada = true;
                return;
            }
            QThread::msleep(5);
        }
        m_obtida = true;
    }
    ~Porta()
    {
        if (m_descritor >= 0)
            ::close(m_descritor); // the lock goes with the descriptor
    }
    Porta(const Porta &) = delete;
    Porta &operator=(const Porta &) = delete;

    bool obtida() const { return m_obtida; }
    bool ocupada() const { return m_ocupada; } // another program kept it past the wait
    QString erro() const { return m_erro; }   // why it could not be taken otherwise

private:
    int m_descritor = -1;
    bool m_obtida = false;
    bool m_ocupada = false;
    QString m_erro;
};

// ------------------------------------------------------------------ the machine's printers

// Where each printer of this machine stands, kept beside the machine's id
// for every user of it ("C:\Zentro\ImpressorasFiscais\<serial>.json": the
// folder, its digest with the machine's id, how many times the printer's
// state was written, the serial numbers it had before, and the one it took
// when it took another). It tells which of several copies of a moved folder
// is the printer, tells a copy older than its printer (the folder copied
// and the printer used on, or its state restored), and names the printers
// that left their folder (removed, replaced, taken to another machine),
// whose coupons of unknown fate are still asked about at this machine. Kept
// when the folder can be written; without it a move is told by the place
// the state recorded, and an older copy cannot be told.
QString pastaRegistro() { return Caminhos::mapearWindows(QStringLiteral("C:\\Zentro\\ImpressorasFiscais")); }

bool serieValida(const QString &serie)
{
    static const QRegularExpression formato(QStringLiteral(R"(^[A-Za-z0-9]{1,40}$)"));
    return formato.match(serie).hasMatch();
}

QString arquivoRegistro(const QString &serie) { return QDir(pastaRegistro()).filePath(serie + QStringLiteral(".json")); }

// `origem` is the digest of `lugar` on this machine: with its id, or with
// the id it kept itself before the system gave it one.
bool destaMaquina(const QString &origem, const QString &lugar)
{
    return !origem.isEmpty() && !lugar.isEmpty()
           && (origem == Estacao::idNestaMaquina(lugar) || origem == Estacao::idAnteriorNestaMaquina(lugar));
}

// What the register says of a printer of this machine.
struct Registro {
    QString origem;
    QString lugar;      // its folder
    qint64 gravacao = 0; // the writes of its state when it was registered last
    QStringList anteriores;
    QString sucessora;  // the serial number it took in its place, when it took another
};

// The register's entry of the printer `serie`; none when it names none of
// this machine's places (a cloned disk given its own id keeps the other
// machine's).
std::optional<Registro> registrado(const QString &serie)
{
    if (!serieValida(serie))
        return std::nullopt;
    QFile f(arquivoRegistro(serie));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    Registro r{o.value("origem").toString(), o.value("lugar").toString(), inteiro(o.value("gravacao")), {},
               o.value("sucessora").toString()};
    for (const QJsonValue &v : o.value("anteriores").toArray())
        r.anteriores << v.toString();
    if (!destaMaquina(r.origem, r.lugar))
        return std::nullopt;
    return r;
}

// The register says where the printer of state `e` stands now and how many
// times its state was written (`sucessora`: the serial number it took in
// its place).
void registrar(const Estado &e, const QString &sucessora = QString())
{
    if (!serieValida(e.serie) || e.lugar.isEmpty() || !QDir().mkpath(pastaRegistro()))
        return;
    QJsonObject o{{"serie", e.serie}, {"origem", e.origem}, {"lugar", e.lugar}, {"gravacao", double(e.gravacao)}};
    if (!e.seriesAnteriores.isEmpty())
        o["anteriores"] = QJsonArray::fromStringList(e.seriesAnteriores);
    if (!sucessora.isEmpty())
        o["sucessora"] = sucessora;
    gravarTexto(arquivoRegistro(e.serie), QJsonDocument(o).toJson());
}

// What the folder `pasta` holds: no printer's state, the state of the
// printer `serie`, or another printer's. A state there that cannot be read
// is taken as that printer's: only a folder surely without it lets it go.
enum class Guarda { Nada, Ela, Outra };
Guarda oQueGuarda(const QString &pasta, const QString &serie)
{
    QFile f(QDir(pasta).filePath(QStringLiteral("estado.json")));
    if (!f.exists())
        return Guarda::Nada;
    if (!f.open(QIODevice::ReadOnly))
        return Guarda::Ela;
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return Guarda::Ela;
    return doc.object().value("serie").toString() == serie ? Guarda::Ela : Guarda::Outra;
}

// The state `e`, read at `aqui`, is its printer's there: written there on
// this machine, or moved there. A state written elsewhere was moved when the
// place where its printer stood last on this machine (the one the register
// names, else the one the state recorded) holds no printer's state any
// more. Still holding it, it is a copy; holding another printer, its
// printer was replaced there and this is an older copy; written on another
// machine (or with an id this machine never had), a copy as well. So is a
// state older than its printer: the register counted more writes of it (a
// copy taken before the printer went on printing, or a state restored), or
// its printer took another serial number.
bool daImpressora(const Estado &e, const QString &aqui, const std::optional<Registro> &registro)
{
    if (registro && (!registro->sucessora.isEmpty() || registro->gravacao > e.gravacao))
        return false;
    if (destaMaquina(e.origem, aqui))
        return true;
    QString casa = registro ? registro->lugar : QString();
    if (casa.isEmpty() && destaMaquina(e.origem, e.lugar))
        casa = e.lugar;
    if (casa.isEmpty())
        return false;
    return casa == aqui || oQueGuarda(casa, e.serie) == Guarda::Nada;
}

// The state keeps all it holds under a new serial number, the one it had
// kept for the coupons it numbered.
void renumerar(Estado &e, const QString &origem)
{
    if (!e.serie.isEmpty() && !e.seriesAnteriores.contains(e.serie))
        e.seriesAnteriores << e.serie;
    e.serie = novaSerie();
    e.origem = origem;
}

// The paper tape a copied state brought, another printer's, is put aside in
// the folder ("bobina-<its serial number>.txt"): the new printer starts its
// own. False when it could not be.
bool separarBobina(const QString &serieCopiada)
{
    QFile bobina(SimuladorFiscal::arquivoBobina());
    if (!bobina.exists())
        return true;
    const QString nome = QStringLiteral("bobina-")
                         + (serieValida(serieCopiada) ? serieCopiada : QStringLiteral("copiada"));
    for (int n = 1; n <= 1000; ++n) {
        const QString destino = QDir(SimuladorFiscal::pasta())
                                    .filePath(nome + (n > 1 ? QStringLiteral("-%1").arg(n) : QString())
                                              + QStringLiteral(".txt"));
        if (!QFileInfo::exists(destino))
            return bobina.rename(destino);
    }
    return false;
}

// What the clerk is told beside the return code ("%1": the file or folder,
// "%2": the system's words).
const QString kEstadoDanificado = QStringLiteral(
    "O estado da impressora fiscal (%1) está danificado e não pode ser lido: a impressora não sabe o número do "
    "próximo documento nem se tem um cupom aberto, e nada foi impresso. Restaure esse arquivo de uma cópia de "
    "segurança da pasta da impressora. Sem cópia, renomeie-o (por exemplo para estado-danificado.json): a "
    "impressora passa a ser outra, com número de série novo e numeração desde 1.");
const QString kEstadoIlegivel = QStringLiteral(
    "O estado da impressora fiscal (%1) não pode ser lido: %2. Nada foi impresso. Dê permissão de leitura e "
    "gravação na pasta da impressora e nos seus arquivos a todos os usuários que a usam.");
const QString kEstadoNaoGravado = QStringLiteral(
    "O estado da impressora fiscal não pôde ser gravado na pasta %1: %2. Nada foi impresso. Verifique o espaço "
    "livre no disco e a permissão de gravação nessa pasta.");
const QString kBobinaNaoGravada = QStringLiteral(
    "A bobina da impressora fiscal (%1) não pôde ser gravada: %2. O que a impressora fez ficou no seu estado, mas "
    "não no papel: o número do documento ficou usado e não se repete. Verifique o espaço livre no disco e a "
    "permissão de gravação na pasta da impressora.");
const QString kPortaOcupada = QStringLiteral(
    "A impressora fiscal (pasta %1) está sendo usada por outro programa. Aguarde ele terminar e tente de novo.");
const QString kPortaRecusada = QStringLiteral(
    "A pasta da impressora fiscal (%1) não pôde ser usada: %2. Nada foi impresso. Dê permissão de gravação nessa "
    "pasta a todos os usuários que usam a impressora.");

// Runs one call: the forced result, the setup checks, the printer held
// (Porta), the state read, the pending Z of an earlier day, the call
// itself, then the state written and, after it, the tape: a failure in
// between leaves a number used that never reached the paper, never one on
// the paper that the printer would give again. A call that fails prints
// nothing of its own. `escreve`: the call may change the state; one that
// only reads (the COO, the serial number) writes nothing unless the state
// itself had to change (a new serial number, the Z of an earlier day).
int executar(const QString &funcao, const std::function<int(Impressao &)> &chamada, bool escreve = true)
{
    ultimaFalha().clear();
    if (const auto f = resultadoForcado(funcao))
        return *f;
    const QString ini = SimuladorFiscal::arquivoIni();
    if (!QFileInfo(ini).isFile())
        return -4;
    const QString pasta = SimuladorFiscal::pasta();
    if (!QFileInfo(pasta).isDir())
        return -5;
    if (QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("desligada"))))
        return -6;

    // Each printer is known by where it stands on this machine: a machine
    // without an identity every user of it shares cannot tell its printers
    // apart (Estacao::semIdentificacao).
    if (Estacao::idMaquina().isEmpty())
        return 0;

    const QString pastaDita = QDir::toNativeSeparators(pasta);
    const Porta porta(pasta);
    if (porta.ocupada())
        return falhar(-5, kPortaOcupada.arg(pastaDita));
    if (!porta.obtida())
        return falhar(0, kPortaRecusada.arg(pastaDita, porta.erro()));

    Impressao imp;
    const QString lugar = Caminhos::real(pasta);
    const QString origem = Estacao::idNestaMaquina(lugar);
    std::optional<QString> copiada; // the serial number of the printer whose state was copied here
    QString sucedida; // the serial number this printer took the place of
    QFile arquivo(SimuladorFiscal::arquivoEstado());
    if (arquivo.exists()) {
        const QString estadoDito = QDir::toNativeSeparators(arquivo.fileName());
        if (!arquivo.open(QIODevice::ReadOnly))
            return falhar(0, kEstadoIlegivel.arg(estadoDito, arquivo.errorString()));
        QJsonParseError erro;
        const QJsonDocument doc = QJsonDocument::fromJson(arquivo.readAll(), &erro);
        if (erro.error != QJsonParseError::NoError || !doc.isObject())
            return falhar(0, kEstadoDanificado.arg(estadoDito));
        imp.estado = estadoDe(doc.object());
        const Estado lido = imp.estado;
        if (lido.origem.isEmpty()) {
            // Written before printers knew where they stand: its serial
            // number may be another folder's too (a copy), so it takes a
            // new one here and keeps the earlier for the coupons it
            // numbered (a state older still had none).
            renumerar(imp.estado, origem);
        } else if (!daImpressora(lido, lugar, registrado(lido.serie))) {
            // Copied from another folder or machine, or older than its
            // printer: another printer, with the rates and payment names
            // the installer programmed.
            Estado novo = estadoNovo(origem);
            novo.aliquotas = lido.aliquotas;
            novo.formas = lido.formas;
            imp.estado = novo;
            copiada = lido.serie;
        } else if (lido.origem != origem && (lido.origem == Estacao::idAnteriorNestaMaquina(lugar)
                                             || lido.origem == Estacao::idAnteriorNestaMaquina(lido.lugar))) {
            // Written while the machine used the id it kept itself, before
            // the system gave it one: this machine's printer, but a disk
            // cloned then carries the same state, the same id and the same
            // register, and may print on with its serial number. It keeps
            // its open coupon, its day, its fiscal memory and its numbering
            // under a serial number of its own, the earlier kept for the
            // coupons it numbered.
            renumerar(imp.estado, origem);
            sucedida = lido.serie;
        } else {
            // Here, or its folder moved here on this machine (renamed, or
            // taken to another place, the ini naming it there): the same
            // printer, with its open coupon, its day and its fiscal memory.
            imp.estado.origem = origem;
        }
        imp.estado.lugar = lugar;
        if (imp.estado.serie != lido.serie || imp.estado.origem != lido.origem || imp.estado.lugar != lido.lugar)
            imp.alterado = true;
    } else {
        imp.estado = estadoNovo(origem);
        imp.estado.lugar = lugar;
        imp.alterado = true;
    }
    // A day left without its Z reduction gets it at the first call of a new day.
    const QDate hoje = Relogio::hoje();
    if (imp.estado.movimento.data.isValid() && imp.estado.movimento.data < hoje &&
        imp.estado.dataZ != imp.estado.movimento.data)
        imp.reducaoZ();

    Impressao antes = imp;
    const int rc = chamada(imp);
    if (rc != 1)
        imp = antes; // a failed call changes nothing of its own
    else if (escreve)
        imp.alterado = true;
    if (!imp.alterado)
        return rc;
    if (copiada && !separarBobina(*copiada))
        return falhar(0, kEstadoNaoGravado.arg(pastaDita, QStringLiteral("a bobina que veio com a cópia não pôde ser "
                                                                         "guardada à parte")));
    ++imp.estado.gravacao;
    QString erro;
    if (!gravarTexto(SimuladorFiscal::arquivoEstado(), QJsonDocument(paraJson(imp.estado)).toJson(), &erro))
        return falhar(0, kEstadoNaoGravado.arg(pastaDita, erro));
    registrar(imp.estado);
    if (!sucedida.isEmpty())
        if (const std::optional<Registro> r = registrado(sucedida)) {
            Estado anterior;
            anterior.serie = sucedida;
            anterior.origem = r->origem;
            anterior.lugar = r->lugar;
            anterior.gravacao = r->gravacao;
            anterior.seriesAnteriores = r->anteriores;
            registrar(anterior, imp.estado.serie);
        }
    if (!imp.bobina.isEmpty()) {
        QFile bobina(SimuladorFiscal::arquivoBobina());
        const QByteArray texto = (imp.bobina.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        if (!bobina.open(QIODevice::WriteOnly | QIODevice::Append) || bobina.write(texto) != texto.size()
            || !bobina.flush())
            return falhar(0, kBobinaNaoGravada.arg(QDir::toNativeSeparators(bobina.fileName()), bobina.errorString()));
    }
    return rc;
}

// ------------------------------------------------------------------ argument reading

// An amount with a decimal comma and optional thousands dots, at most two
// decimals, not negative.
std::optional<qint64> lerValor(const QString &texto)
{
    return NumeroDigitado::ler(texto, 2, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado,
                               std::numeric_limits<qint64>::max())
        .valor;
}

std::optional<QDate> lerData(const QString &texto)
{
    static const QRegularExpression formato(QStringLiteral(R"(^(\d{2})/(\d{2})/(\d{2})$)"));
    const auto m = formato.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(2000 + m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool diaEncerrado(const Estado &e) { return e.dataZ.isValid() && e.dataZ == Relogio::hoje(); }

// What the printer tells of its state (`ler` of it), into `saida` only when
// it answered.
template <typename T, typename Leitura>
int informar(const QString &funcao, T &saida, const Leitura &ler)
{
    T lido;
    const int rc = executar(
        funcao,
        [&](Impressao &imp) {
            lido = ler(imp.estado);
            return 1;
        },
        false);
    if (rc == 1)
        saida = lido;
    return rc;
}

} // namespace

// ------------------------------------------------------------------ the calls

int Bematech_FI_AbreCupom(const QString &cpfCnpj)
{
    return executar(QStringLiteral("Bematech_FI_AbreCupom"), [&](Impressao &imp) {
        Estado &e = imp.estado;
        if (e.cupom || diaEncerrado(e))
            return -1;
        if (cpfCnpj.size() > 29)
            return -2;
        if (!e.movimento.data.isValid())
            e.movimento.data = Relogio::hoje();
        Cupom c;
        c.coo = ++e.coo;
        e.cupom = c;
        imp.cabecalho(QStringLiteral("CUPOM FISCAL"), c.coo);
        if (!cpfCnpj.trimmed().isEmpty())
            imp.bobina << QStringLiteral("CPF/CNPJ CONSUMIDOR: ") + cpfCnpj.trimmed();
        imp.bobina << QStringLiteral("ITEM CÓDIGO         DESCRIÇÃO")
                   << QStringLiteral("QTD.  UN.  VL.UNIT(R$)   ST        VL.ITEM(R$)") << QString(kColunas, QLatin1Char('-'));
        imp.documento(QStringLiteral("CUPOM ABERTO"), c.coo);
        return 1;
    });
}

int Bematech_FI_VendeItem(const QString &codigo, const QString &descricao, const QString &aliquota,
                          const QString &tipoQuantidade, const QString &quantidade, int casasDecimais,
                          const QString &valorUnitario, const QString &tipoDesconto, const QString &desconto)
{
    return executar(QStringLiteral("Bematech_FI_VendeItem"), [&](Impressao &imp) {
        Estado &e = imp.estado;
        if (!e.cupom || e.cupom->fechando || diaEncerrado(e))
            return -1;
        if (codigo.trimmed().isEmpty() || codigo.size() > 13 || descricao.trimmed().isEmpty() ||
            descricao.size() > 29 || (casasDecimais != 2 && casasDecimais != 3))
            return -2;
        // Quantity: whole units ("I") or three implied decimals ("F").
        static const QRegularExpression digitos(QStringLiteral(R"(^\d{1,7}$)"));
        if (!digitos.match(quantidade).hasMatch())
            return -2;
        qint64 milesimos = 0;
        if (tipoQuantidade == QLatin1String("I"))
            milesimos = quantidade.toLongLong() * 1000;
        else if (tipoQuantidade == QLatin1String("F"))
            milesimos = quantidade.toLongLong();
        else
            return -2;
        if (milesimos <= 0 || milesimos > kMaxQuantidadeMilesimos)
            return -2;
        const auto unitario = lerValor(valorUnitario);
        const auto desc = lerValor(desconto);
        if (!unitario || *unitario > kMaxValor || !desc || *desc > kMaxValor)
            return -2;
        QString st;
        const QString a = aliquota.trimmed().toUpper();
        if (a.isEmpty())
            return -2;
        if (a == QLatin1String("FF") || a == QLatin1String("II") || a == QLatin1String("NN")) {
            st = a;
        } else {
            static const QRegularExpression indice(QStringLiteral(R"(^\d{2}$)"));
            static const QRegularExpression percentual(QStringLiteral(R"(^\d{4}$)"));
            int achada = -1;
            if (indice.match(a).hasMatch()) {
                achada = a.toInt() - 1;
            } else if (percentual.match(a).hasMatch()) {
                for (int i = 0; i < e.aliquotas.size(); ++i)
                    if (e.aliquotas.at(i).valor == a.toInt())
                        achada = i;
            }
            if (achada < 0 || achada >= e.aliquotas.size())
                return -3;
            st = aliquotaTexto(e.aliquotas.at(achada));
        }
        // Quantity times price, rounded half up to the cent.
        const qint64 bruto = (milesimos * *unitario + 500) / 1000;
        qint64 descItem = 0;
        if (tipoDesconto == QLatin1String("%")) {
            if (*desc > 10000)
                return -2;
            descItem = Dinheiro::deCentavos(bruto).percentual(*desc).centavos();
        } else if (tipoDesconto == QLatin1String("$")) {
            descItem = *desc;
        } else {
            return -2;
        }
        if (descItem > bruto)
            return -2;
        Item item;
        item.codigo = codigo.trimmed();
        item.descricao = descricao.trimmed();
        item.aliquota = st;
        item.milesimos = milesimos;
        item.unitario = *unitario;
        item.desconto = descItem;
        item.total = bruto - descItem;
        e.cupom->itens.append(item);
        const QString qtd = QStringLiteral("%1,%2")
                                .arg(milesimos / 1000)
                                .arg(milesimos % 1000, 3, 10, QLatin1Char('0'));
        imp.bobina << QStringLiteral("%1 %2 %3")
                          .arg(e.cupom->itens.size(), 3, 10, QLatin1Char('0'))
                          .arg(item.codigo, item.descricao)
                   << linha(QStringLiteral("      %1 UN x %2  %3").arg(qtd, valor(item.unitario), st), valor(bruto));
        if (descItem > 0)
            imp.bobina << linha(QStringLiteral("      DESCONTO ITEM"), QStringLiteral("-") + valor(descItem));
        imp.alterado = true;
        return 1;
    });
}

int Bematech_FI_IniciaFechamentoCupom(const QString &acrescimoDesconto, const QString &tipo, const QString &valorTexto)
{
    return executar(QStringLiteral("Bematech_FI_IniciaFechamentoCupom"), [&](Impressao &imp) {
        Estado &e = imp.estado;
        if (!e.cupom || e.cupom->fechando || e.cupom->itens.isEmpty())
            return -1;
        const bool desconto = acrescimoDesconto == QLatin1String("D");
        if (!desconto && acrescimoDesconto != QLatin1String("A"))
            return -2;
        const auto v = lerValor(valorTexto);
        if (!v || *v > kMaxValor)
            return -2;
        const qint64 subtotal = e.cupom->subtotal();
        qint64 ajuste = 0;
        if (tipo == QLatin1String("%")) {
            if (*v > 10000)
                return -2;
            ajuste = Dinheiro::deCentavos(subtotal).percentual(*v).centavos();
        } else if (tipo == QLatin1String("$")) {
            ajuste = *v;
        } else {
            return -2;
        }
        if (desconto && ajuste > subtotal)
            return -2;
        e.cupom->ajuste = desconto ? -ajuste : ajuste;
        e.cupom->fechando = true;
        imp.bobina << QString(kColunas, QLatin1Char('-')) << linha(QStringLiteral("SUBTOTAL R$"), valor(subtotal));
        if (ajuste > 0)
            imp.bobina << linha(desconto ? QStringLiteral("DESCONTO R$") : QStringLiteral("ACRÉSCIMO R$"),
                                (desconto ? QStringLiteral("-") : QStringLiteral("+")) + valor(ajuste));
        imp.bobina << linha(QStringLiteral("TOTAL R$"), valor(e.cupom->total()));
        imp.alterado = true;
        return 1;
    });
}

int Bematech_FI_EfetuaFormaPagamento(const QString &formaPagamento, const QString &valorTexto)
{
    return executar(QStringLiteral("Bematech_FI_EfetuaFormaPagamento"), [&](Impressao &imp) {
        Estado &e = imp.estado;
        if (!e.cupom || !e.cupom->fechando)
            return -1;
        QString nome;
        for (const QString &f : e.formas)
            if (f.compare(formaPagamento.trimmed(), Qt::CaseInsensitive) == 0)
                nome = f;
        if (nome.isEmpty())
            return -24;
        const auto v = lerValor(valorTexto);
        if (!v || *v <= 0 || *v > kMaxValor * 100)
            return -2;
        e.cupom->pago += *v;
        imp.bobina << linha(nome, valor(*v));
        imp.alterado = true;
        return 1;
    });
}

int Bematech_FI_TerminaFechamentoCupom(const QString &mensagem)
{
    return executar(QStringLiteral("Bematech_FI_TerminaFechamentoCupom"), [&](Impressao &imp) {
        Estado &e = imp.estado;
        if (!e.cupom || !e.cupom->fechando || e.cupom->pago < e.cupom->total())
            return -1;
        QStringList linhas;
        for (const QString &parte : mensagem.split(QLatin1Char('\n'))) {
            QString resto = parte;
            do {
                linhas << resto.left(kColunas);
                resto = resto.mid(kColunas);
            } while (!resto.isEmpty());
        }
        if (linhas.size() > kMaxLinhasMensagem)
            return -2;
        const Cupom c = *e.cupom;
        if (c.pago > c.total())
            imp.bobina << linha(QStringLiteral("TROCO R$"), valor(c.pago - c.total()));
        imp.bobina << QString(kColunas, QLatin1Char('-'));
        for (const QString &l : linhas)
            imp.bobina << l;
        Movimento &m = e.movimento;
        m.vendaBruta += c.subtotal();
        if (c.ajuste < 0)
            m.descontos -= c.ajuste;
        else
            m.acrescimos += c.ajuste;
        ++m.cupons;
        for (const Item &i : c.itens)
            m.porAliquota[i.aliquota] += i.total;
        e.gt += c.total();
        e.cupom.reset();
        imp.bobina << QString(kColunas, QLatin1Char('-'));
        imp.rodape();
        imp.documento(QStringLiteral("CUPOM"), c.coo, c.total());
        return 1;
    });
}

int Bematech_FI_CancelaCupom()
{
    return executar(QStringLiteral("Bematech_FI_CancelaCupom"), [&](Impressao &imp) {
        Estado &e = imp.estado;
        if (e.cupom) {
            imp.cancelarAberto();
            return 1;
        }
        // The last coupon, while it is the last document of the day.
        if (e.ultimoTipo != QLatin1String("CUPOM") || e.ultimoData != Relogio::hoje() || diaEncerrado(e))
            return -1;
        const qint64 cooCupom = e.ultimoCoo;
        const qint64 total = e.ultimoTotal;
        ++e.coo;
        imp.cabecalho(QStringLiteral("CANCELAMENTO DE CUPOM FISCAL"), e.coo);
        imp.bobina << linha(QStringLiteral("COO DO CUPOM CANCELADO:"), cooTexto(cooCupom))
                   << linha(QStringLiteral("VALOR CANCELADO R$"), valor(total));
        e.movimento.cancelamentos += total;
        ++e.movimento.cancelados;
        imp.rodape();
        imp.cancelamento(e.coo, cooCupom, false);
        return 1;
    });
}

int ImpressoraFiscal_NumeroCupom(QString &numeroCupom)
{
    return informar(QStringLiteral("ImpressoraFiscal_NumeroCupom"), numeroCupom,
                    [](const Estado &e) { return cooTexto(e.coo); });
}

int ImpressoraFiscal_NumeroSerie(QString &numeroSerie)
{
    return informar(QStringLiteral("ImpressoraFiscal_NumeroSerie"), numeroSerie, [](const Estado &e) { return e.serie; });
}

int ImpressoraFiscal_SeriesAnteriores(QStringList &series)
{
    return informar(QStringLiteral("ImpressoraFiscal_SeriesAnteriores"), series,
                    [](const Estado &e) { return e.seriesAnteriores; });
}

int ImpressoraFiscal_SeriesRetiradas(QStringList &series)
{
    return informar(QStringLiteral("ImpressoraFiscal_SeriesRetiradas"), series, [](const Estado &e) {
        QStringList lidas;
        const QFileInfoList arquivos =
            QDir(pastaRegistro()).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QFileInfo &a : arquivos) {
            const QString serie = a.completeBaseName();
            if (serie == e.serie)
                continue;
            // A printer that took another serial number in its place left
            // nothing: the other one stands for it.
            const std::optional<Registro> r = registrado(serie);
            if (!r || !r->sucessora.isEmpty() || oQueGuarda(r->lugar, serie) == Guarda::Ela)
                continue;
            for (const QString &s : r->anteriores + QStringList{serie})
                if (s != e.serie && !lidas.contains(s))
                    lidas << s;
        }
        return lidas;
    });
}

QString ImpressoraFiscal_UltimaFalha() { return ultimaFalha(); }

int ImpressoraFiscal_Situacao(SituacaoImpressora &situacao)
{
    SituacaoImpressora lida;
    const int rc = executar(QStringLiteral("ImpressoraFiscal_Situacao"), [&](Impressao &imp) {
        const Estado &e = imp.estado;
        if (e.cupom)
            lida.cupomAberto = cooTexto(e.cupom->coo);
        if (e.ultimoTipo == QLatin1String("CANCELAMENTO") && e.ultimoCancelado > 0) {
            lida.ultimoCancelado = cooTexto(e.ultimoCancelado);
            lida.canceladoAberto = e.canceladoAberto;
        }
        return 1;
    }, false);
    if (rc == 1)
        situacao = lida;
    return rc;
}

int Bematech_FI_LeituraX()
{
    return executar(QStringLiteral("Bematech_FI_LeituraX"), [&](Impressao &imp) {
        Estado &e = imp.estado;
        if (e.cupom)
            return -1;
        ++e.coo;
        imp.cabecalho(QStringLiteral("LEITURA X"), e.coo);
        imp.movimentoDoDia();
        imp.rodape();
        imp.documento(QStringLiteral("LEITURA X"), e.coo);
        return 1;
    });
}

int Bematech_FI_ReducaoZ(const QString &data, const QString &hora)
{
    return executar(QStringLiteral("Bematech_FI_ReducaoZ"), [&](Impressao &imp) {
        // A date or time given must be readable; the printer's own are used.
        if (!data.trimmed().isEmpty() && !lerData(data))
            return -2;
        if (!hora.trimmed().isEmpty() && !QTime::fromString(hora.trimmed(), QStringLiteral("hh:mm:ss")).isValid())
            return -2;
        if (diaEncerrado(imp.estado))
            return -1;
        imp.estado.movimento.data = Relogio::hoje();
        imp.reducaoZ();
        return 1;
    });
}

int Bematech_FI_LeituraMemoriaFiscalData(const QString &dataInicial, const QString &dataFinal)
{
    return executar(QStringLiteral("Bematech_FI_LeituraMemoriaFiscalData"), [&](Impressao &imp) {
        const auto inicio = lerData(dataInicial);
        const auto fim = lerData(dataFinal);
        if (!inicio || !fim || *fim < *inicio)
            return -2;
        Estado &e = imp.estado;
        if (e.cupom)
            return -1;
        ++e.coo;
        imp.cabecalho(QStringLiteral("LEITURA DA MEMÓRIA FISCAL"), e.coo);
        imp.bobina << QStringLiteral("PERÍODO: %1 A %2")
                          .arg(inicio->toString(QStringLiteral("dd/MM/yyyy")), fim->toString(QStringLiteral("dd/MM/yyyy")))
                   << QStringLiteral("CRZ   DATA          VENDA LÍQUIDA(R$)");
        qint64 soma = 0;
        int achadas = 0;
        for (const Reducao &r : e.memoria) {
            if (r.data < *inicio || r.data > *fim)
                continue;
            imp.bobina << linha(QStringLiteral("%1  %2")
                                    .arg(QString::number(r.crz).rightJustified(4, QLatin1Char('0')),
                                         r.data.toString(QStringLiteral("dd/MM/yyyy"))),
                                valor(r.vendaLiquida));
            soma += r.vendaLiquida;
            ++achadas;
        }
        if (achadas == 0)
            imp.bobina << QStringLiteral("NENHUMA REDUÇÃO Z NO PERÍODO");
        imp.bobina << linha(QStringLiteral("TOTAL DO PERÍODO R$"), valor(soma));
        imp.rodape();
        imp.documento(QStringLiteral("LEITURA DA MEMÓRIA FISCAL"), e.coo);
        return 1;
    });
}

int Bematech_FI_RetornoAliquotas(QString &aliquotas)
{
    QString lidas;
    const int rc = executar(QStringLiteral("Bematech_FI_RetornoAliquotas"), [&](Impressao &imp) {
        QStringList valores;
        for (const Aliquota &a : imp.estado.aliquotas)
            valores << QString::number(a.valor).rightJustified(4, QLatin1Char('0'));
        lidas = valores.join(QLatin1Char(','));
        return 1;
    }, false);
    if (rc == 1) {
        const int tamanho = qMax(int(aliquotas.size()), kTamanhoRetornoAliquotas);
        aliquotas = lidas.leftJustified(tamanho, QLatin1Char(' '), true);
    }
    return rc;
}

int Bematech_FI_ProgramaAliquota(const QString &aliquota, int vinculo)
{
    return executar(QStringLiteral("Bematech_FI_ProgramaAliquota"), [&](Impressao &imp) {
        static const QRegularExpression formato(QStringLiteral(R"(^\s*(\d{1,2})(,(\d{1,2}))?\s*$)"));
        const auto m = formato.match(aliquota);
        if (!m.hasMatch() || (vinculo != 0 && vinculo != 1))
            return -2;
        const int valor = m.captured(1).toInt() * 100 + m.captured(3).leftJustified(2, QLatin1Char('0')).toInt();
        if (valor <= 0)
            return -2;
        Estado &e = imp.estado;
        if (e.cupom || e.aliquotas.size() >= kMaxAliquotas)
            return -1;
        for (const Aliquota &a : e.aliquotas)
            if (a.valor == valor && a.iss == (vinculo == 1))
                return -1;
        e.aliquotas.append({valor, vinculo == 1});
        imp.alterado = true;
        return 1;
    });
}

// ------------------------------------------------------------------ setup

namespace SimuladorFiscal {

QString arquivoIni() { return Caminhos::naInstalacao(QStringLiteral("BemaFI32.ini")); }

QString pasta()
{
    const QString ini = arquivoIni();
    if (!QFileInfo(ini).isFile())
        return {};
    QSettings s(ini, QSettings::IniFormat);
    QString nome = s.value(QStringLiteral("Simulador/Pasta")).toString().trimmed();
    if (nome.isEmpty())
        nome = QStringLiteral("ImpressoraFiscal");
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(QFileInfo(ini).absolutePath()).absoluteFilePath(nome));
}

QString arquivoBobina() { return QDir(pasta()).filePath(QStringLiteral("bobina.txt")); }
QString arquivoEstado() { return QDir(pasta()).filePath(QStringLiteral("estado.json")); }

void forcarResultado(const QString &funcao, int codigo, int depoisDe)
{
    forcados()[funcao].append({depoisDe, codigo});
}

void limparForcados() { forcados().clear(); }

void definirEspera(int ms) { esperaPorta() = ms < 0 ? 5000 : ms; }

QStringList formasPadrao()
{
    return {QStringLiteral("Dinheiro"), QStringLiteral("Visa"),   QStringLiteral("Mastercard"),
            QStringLiteral("Hipercard"), QStringLiteral("Cheque"), QStringLiteral("Duplicata")};
}

} // namespace SimuladorFiscal
