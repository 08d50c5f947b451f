#include "stays/EntregaFiscal.h"
#include "base/Caminhos.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <type_traits>

namespace EntregaFiscal {

namespace {

// Windows-1252 codes 0x80-0x9F.
const char16_t kAlto[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const QString kSemCliente = QStringLiteral("000.000.000-00");

QString dataMDA(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
QString dataDMA(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The stay's row locked until the caller's transaction ends: a second
// workstation handing the same stay over waits here, then sees the first one's
// record. Returns why the stay, as stored now, is not handed over (empty
// when it is closed and not cancelled).
QString travarEstadia(ConexaoBanco &conexao, qint64 idEntrada)
{
    const Linha w = conexao.ler(QStringLiteral("SELECT BAIXA, EXCLUIDO FROM WALK_IN WHERE ID_WALK_IN = ? WITH LOCK"),
                                {idEntrada});
    if (w.vazia() || w.texto(QStringLiteral("EXCLUIDO")) != QLatin1String("N"))
        return kMsgCancelada;
    if (w.texto(QStringLiteral("BAIXA")) != QLatin1String("S"))
        return kMsgAberta;
    return QString();
}

// Why the statement is not handed over (empty: it is): read while the stay
// was open (its payments are not there yet), or the stay not closed as
// stored now.
QString motivoRecusa(ConexaoBanco &conexao, const ExtratoConta::Extrato &x)
{
    if (!x.estadia.fechada)
        return kMsgAberta;
    return conexao.emTransacao([&] { return travarEstadia(conexao, x.estadia.id); });
}

const QString kColunasRegistro =
    QStringLiteral("ID_ENTREGA_FISCAL, DESTINO, DOCUMENTO, ESTACAO, SITUACAO");

// A database made before records named their workstation and said what
// became of their document (ESTACAO, SITUACAO), or before coupon records
// named their printer (SERIE, ID_CUPOM).
bool semColunas(const ErroBanco &e, const char *uma, const char *outra)
{
    for (const QString &t : {e.texto(), e.detalhe()})
        if (t.contains(QLatin1String("Column unknown"), Qt::CaseInsensitive)
            && (t.contains(QLatin1String(uma)) || t.contains(QLatin1String(outra))))
            return true;
    return false;
}
bool semColunasNovas(const ErroBanco &e) { return semColunas(e, "ESTACAO", "SITUACAO"); }
bool semColunasDoCupom(const ErroBanco &e) { return semColunas(e, "SERIE", "ID_CUPOM"); }

// `ler` run; a database without the new columns told so.
template <class F>
auto lerComColunasNovas(F &&ler) -> std::invoke_result_t<F>
{
    try {
        return ler();
    } catch (const ErroBanco &e) {
        if (semColunasNovas(e))
            throw ErroSistema(kMsgColunasAntigas);
        if (semColunasDoCupom(e))
            throw ErroSistema(kMsgColunasCupomAntigas);
        throw;
    }
}

// The columns of a record, the coupon's printer with them where the
// database has it.
const QString kColunasRegistroComSerie = kColunasRegistro + QStringLiteral(", SERIE");

Registro registroDe(const Linha &l)
{
    Registro r;
    r.chave = l.inteiro(QStringLiteral("ID_ENTREGA_FISCAL"));
    r.destino = l.texto(QStringLiteral("DESTINO")).trimmed();
    r.documento = l.inteiro(QStringLiteral("DOCUMENTO"));
    r.estacao = l.texto(QStringLiteral("ESTACAO")).trimmed();
    // Rows recorded before the column existed: the document stands.
    const QString situacao = l.texto(QStringLiteral("SITUACAO")).trimmed();
    r.situacao = situacao.isEmpty() ? kSituacaoEmitido : situacao;
    r.serie = l.texto(QStringLiteral("SERIE")).trimmed();
    return r;
}

// The stay's records with a key above `depois`, oldest first; `vivos`: only
// those that count (a cancelled coupon does not). A database made before
// records named their workstation is told so.
QList<Registro> lerRegistros(ConexaoBanco &conexao, qint64 idEntrada, qint64 depois, bool vivos)
{
    auto sql = [&](const QString &colunas) {
        QString t = QStringLiteral("SELECT %1 FROM ENTREGA_FISCAL WHERE ID_ENTRADA = ? AND ID_ENTREGA_FISCAL > ?")
                        .arg(colunas);
        if (vivos)
            t += QStringLiteral(" AND (SITUACAO IS NULL OR SITUACAO NOT IN ('C', 'N'))");
        return t + QStringLiteral(" ORDER BY ID_ENTREGA_FISCAL");
    };
    const QList<Linha> linhas = lerComColunasNovas([&] {
        try {
            return conexao.lerTodas(sql(kColunasRegistroComSerie), {idEntrada, depois});
        } catch (const ErroBanco &e) {
            // A database without the coupon's printer still tells what each
            // stay was sent to.
            if (!semColunasDoCupom(e))
                throw;
            return conexao.lerTodas(sql(kColunasRegistro), {idEntrada, depois});
        }
    });
    QList<Registro> r;
    for (const Linha &l : linhas)
        r << registroDe(l);
    return r;
}

// This workstation's record of a document of its companion database (a row
// recorded before records named their workstation is taken as it).
bool registrado(ConexaoBanco &conexao, qint64 idEntrada, const QString &destino, qint64 documento)
{
    return !lerComColunasNovas([&] {
                return conexao.ler(
                    QStringLiteral("SELECT 1 FROM ENTREGA_FISCAL WHERE ID_ENTRADA = ? AND DESTINO = ? AND DOCUMENTO = ? "
                                   "AND (ESTACAO = ? OR ESTACAO IS NULL)"),
                    {idEntrada, destino, documento, Sessao::atual().estacao()});
            }).vazia();
}

void registrar(ConexaoBanco &conexao, qint64 idEntrada, const QString &destino, qint64 documento)
{
    const QDateTime agora = Relogio::agora();
    conexao.executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO, DATA, HORA, USUARIO, "
                                    "ESTACAO, SITUACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {idEntrada, destino, documento, agora.date(), agora.time(), Sessao::atual().login.left(10),
                      Sessao::atual().estacao(), kSituacaoEmitido});
}

// When a document was issued, against the stay's check-out.
enum class Emissao {
    Desconhecida,     // the companion keeps no date for it (or the stay none)
    Depois,           // at or after the check-out
    Antes,            // before it: another stay's
    MesmoDiaSemHora,  // on the check-out's day, without a time to tell
};
Emissao emissaoFrenteASaida(const QDate &data, const QTime &hora, const ExtratoConta::Estadia &e)
{
    if (!data.isValid() || !e.dataSaida.isValid())
        return Emissao::Desconhecida;
    if (data != e.dataSaida)
        return data < e.dataSaida ? Emissao::Antes : Emissao::Depois;
    if (!hora.isValid() || !e.horaSaida.isValid())
        return Emissao::MesmoDiaSemHora;
    return hora < e.horaSaida ? Emissao::Antes : Emissao::Depois;
}

// A document found in this workstation's companion database under the
// stay's note.
struct Achado {
    qint64 documento = 0;   // ORCAMENTO.CODIGO / PEDIDO.ID_PEDIDO
    QString nota;           // the note it was found by
    // Its customer and total are the stay's, as the hand-over writes them,
    // and it was not issued before the stay's check-out (a hand-over whose
    // record failed wrote it).
    bool confere = false;
    bool mesmosDados = false; // its customer and total are the stay's
    Emissao emissao = Emissao::Desconhecida;
    QDate data;             // as the companion keeps it
    QTime hora;
};

Achado achado(qint64 documento, const QString &nota, bool mesmosDados, const QDate &data, const QTime &hora,
              const ExtratoConta::Estadia &e)
{
    Achado a;
    a.documento = documento;
    a.nota = nota;
    a.mesmosDados = mesmosDados;
    a.emissao = emissaoFrenteASaida(data, hora, e);
    a.data = data;
    a.hora = hora;
    // Only a stay closed is handed over: a document issued before its
    // check-out is another stay's. With a date alone, one of the
    // check-out's day cannot be told from an earlier guest's of that
    // morning; this system writes the time with every document, so the
    // stay's own whose record failed is never that one.
    a.confere = mesmosDados && (a.emissao == Emissao::Depois || a.emissao == Emissao::Desconhecida);
    return a;
}

// The stay's own document: this workstation's record names it, or it is of
// the stay's customer and total and not issued before its check-out (a
// hand-over whose record failed).
bool daEstadia(ConexaoBanco &conexao, qint64 idEntrada, const QString &destino, const Achado &a)
{
    return a.confere || registrado(conexao, idEntrada, destino, a.documento);
}

// The documents found under the stay's note, told apart: the newest of the
// stay's own, and the newest of another stay that had the same number (a
// database restored from its backup gives the numbers again), which is never
// recorded on this one. The stay's own not recorded yet (a hand-over whose
// record failed) are recorded now, oldest first. A document exists whatever
// the stay is now: the lock only orders this with the other writes to the
// stay.
struct Achados {
    std::optional<Achado> daEstadia;
    std::optional<Achado> deOutra;
};
Achados separarAchados(ConexaoBanco &conexao, qint64 idEntrada, const QString &destino, const QList<Achado> &achados)
{
    Achados r;
    if (achados.isEmpty())
        return r;
    conexao.emTransacao([&] {
        r = Achados();
        travarEstadia(conexao, idEntrada);
        for (const Achado &a : achados) {
            if (registrado(conexao, idEntrada, destino, a.documento)) {
                r.daEstadia = a;
            } else if (a.confere) {
                registrar(conexao, idEntrada, destino, a.documento);
                r.daEstadia = a;
            } else {
                r.deOutra = a;
            }
        }
    });
    return r;
}

// The pre-sale documents under the stay's note in this workstation's point
// of sale, oldest first.
QList<Achado> documentosNoPdv(ConexaoBanco &pdv, const ExtratoConta::Extrato &x)
{
    const Orcamento o = montarOrcamento(x, 0, Relogio::agora());
    QList<Achado> r;
    for (const Linha &l : pdv.lerTodas(QStringLiteral("SELECT CODIGO, CODCLIENTE, NOMECLIENTE, VALOR, DTEMISSAO, HORA "
                                                      "FROM ORCAMENTO WHERE OBS = ? ORDER BY CODIGO"),
                                       {o.obs}))
        r << achado(l.inteiro(QStringLiteral("CODIGO")), o.obs,
                    l.texto(QStringLiteral("CODCLIENTE")).trimmed() == o.codCliente
                        && l.texto(QStringLiteral("NOMECLIENTE")).trimmed() == o.nomeCliente.trimmed()
                        && l.dinheiro(QStringLiteral("VALOR")) == o.valor,
                    l.data(QStringLiteral("DTEMISSAO")), l.hora(QStringLiteral("HORA")), x.estadia);
    return r;
}

// The control program's customer (its ID_CLIENTE) of a customer code, or
// kSemCliente when it holds none.
QString clienteNoControle(ConexaoBanco &ctl, const QString &codCliente)
{
    const QString id = ctl.ler(QStringLiteral("SELECT ID_CLIENTE FROM CLIENTE WHERE COD_CLIENTE = ?"), {codCliente})
                           .texto(QStringLiteral("ID_CLIENTE"));
    return id.trimmed().isEmpty() ? kSemCliente : id;
}

// The live receivables under the stay's two descriptions in this
// workstation's control program, oldest first; each compared with what the
// hand-over writes under its description.
QList<Achado> documentosNoControle(ConexaoBanco &ctl, const ExtratoConta::Extrato &x)
{
    const qint64 id = x.estadia.id;
    QList<Achado> r;
    std::optional<QString> cliente; // the stay's customer there, looked up once
    // Issued when its order was (date and time), else when the receivable
    // was launched (a date alone).
    for (const Linha &l : ctl.lerTodas(QStringLiteral("SELECT R.ID_PEDIDO, R.DESCRICAO, R.VALOR, R.DESCONTO, "
                                                      "R.ACRESCIMO, R.ID_CLIENTE, R.DATA_LANC, P.DATA_PEDIDO, P.HORA "
                                                      "FROM RECEBER R LEFT JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO "
                                                      "WHERE (R.DESCRICAO = ? OR R.DESCRICAO = ?) "
                                                      "AND R.EXCLUIDO = 'N' AND R.ID_PEDIDO > 0 ORDER BY R.ID_RECEBER"),
                                       {descricaoHospedagem(id), descricaoConsumo(id)})) {
        const QString descricao = l.texto(QStringLiteral("DESCRICAO")).trimmed();
        const PedidoControle p = montarPedido(x, descricao == descricaoConsumo(id));
        if (!cliente)
            cliente = clienteNoControle(ctl, p.codCliente).trimmed();
        const bool doPedido = !l.nulo(QStringLiteral("DATA_PEDIDO"));
        r << achado(l.inteiro(QStringLiteral("ID_PEDIDO")), descricao,
                    l.dinheiro(QStringLiteral("VALOR")) == p.valor && l.dinheiro(QStringLiteral("DESCONTO")) == p.desconto
                        && l.dinheiro(QStringLiteral("ACRESCIMO")) == p.acrescimo
                        && l.texto(QStringLiteral("ID_CLIENTE")).trimmed() == *cliente,
                    l.data(doPedido ? QStringLiteral("DATA_PEDIDO") : QStringLiteral("DATA_LANC")),
                    doPedido ? l.hora(QStringLiteral("HORA")) : QTime(), x.estadia);
    }
    return r;
}

QString mensagemErro(const std::exception &e) { return QString::fromUtf8(e.what()); }

// A stay not sent: told at once, or kept for the range's report.
void recusar(Faixa *faixa, const QString &motivo)
{
    if (faixa)
        faixa->motivo = motivo;
    else
        Mensagem::aviso(motivo);
}

// The control program's keys come from its generators. A database made
// before they existed gets them here, started past the highest key already
// stored (a workstation creating them at the same moment is harmless: both
// move the generator forward, keys only skip numbers).
void garantirGerador(ConexaoBanco &ctl, const QString &gerador, const QString &tabela, const QString &chave)
{
    const bool existe = !ctl.ler(QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                                 {gerador})
                             .vazia();
    if (existe)
        return;
    try {
        ctl.emTransacao([&] { ctl.executar(QStringLiteral("CREATE SEQUENCE %1").arg(gerador)); });
    } catch (const ErroBanco &) {
        // Created meanwhile by another workstation.
    }
    ctl.emTransacao([&] {
        const qint64 maior =
            ctl.valor(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(chave, tabela)).toLongLong();
        if (maior > 0)
            ctl.valor(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(gerador).arg(maior));
    });
}

} // namespace

QByteArray paraCp1252(const QString &texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.append(char(u));
            continue;
        }
        const auto *p = std::find(std::begin(kAlto), std::end(kAlto), u);
        r.append(p != std::end(kAlto) ? char(0x80 + (p - std::begin(kAlto))) : '?');
    }
    return r;
}

QString md5(const QString &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(paraCp1252(texto), QCryptographicHash::Md5).toHex()).toUpper();
}

QString textoValor(Dinheiro v)
{
    QString t = v.sql();
    if (t.endsWith(QLatin1String(".00")))
        t.chop(3);
    else if (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString textoCoo(qint64 coo) { return QString::number(coo).rightJustified(6, QLatin1Char('0')); }

QString descricaoRegistro(const Registro &r)
{
    const QString onde = r.estacao.isEmpty() ? QString() : QStringLiteral(" da estação %1").arg(r.estacao);
    if (r.destino == kDestinoPdv)
        return QStringLiteral("ao Zentro PDV%1 (Orçamento Nº %2)").arg(onde).arg(r.documento);
    if (r.destino == kDestinoNfce)
        return QStringLiteral("ao Zentro Controle%1 para a NFC-e (Pedido Nº %2)").arg(onde).arg(r.documento);
    QString cupom = QStringLiteral("Cupom Fiscal");
    if (r.documento > 0)
        cupom += QStringLiteral(" COO ") + textoCoo(r.documento);
    if (!r.serie.isEmpty())
        cupom += QStringLiteral(" da impressora ") + r.serie;
    if (r.pendente())
        cupom += (r.documento > 0 || !r.serie.isEmpty() ? QStringLiteral(",") : QString())
                 + QStringLiteral(" não confirmado");
    return QStringLiteral("às Rotinas Fiscais%1 (%2)").arg(onde, cupom);
}

QString descricaoRegistros(const QList<Registro> &r)
{
    QStringList t;
    for (const Registro &x : r)
        t << descricaoRegistro(x);
    if (t.size() < 2)
        return t.value(0);
    const QString ultimo = t.takeLast();
    return t.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

bool Situacao::soNaoConfirmados() const
{
    return !registros.isEmpty()
           && std::all_of(registros.cbegin(), registros.cend(), [](const Registro &r) { return r.pendente(); });
}

Situacao situacao(ConexaoBanco &conexao, qint64 idEntrada)
{
    Situacao s;
    const Linha w = conexao.ler(QStringLiteral("SELECT BAIXA, EXCLUIDO FROM WALK_IN WHERE ID_WALK_IN = ?"), {idEntrada});
    if (w.vazia())
        return s;
    s.existe = true;
    s.cancelada = w.texto(QStringLiteral("EXCLUIDO")) != QLatin1String("N");
    s.aberta = w.texto(QStringLiteral("BAIXA")) != QLatin1String("S");
    for (const Registro &r : lerRegistros(conexao, idEntrada, 0, false)) {
        s.ultimaChave = std::max(s.ultimaChave, r.chave);
        if (r.conta())
            s.registros << r;
    }
    return s;
}

QString motivoEntrada(qint64 idEntrada, const Situacao &s)
{
    if (!s.existe || s.cancelada)
        return kMsgEntradaCancelada.arg(idEntrada);
    if (s.aberta)
        return kMsgEntradaAberta.arg(idEntrada);
    return QString();
}

QString perguntaNovoDocumento(qint64 idEntrada, const Registro &ultimo, const QString &destino)
{
    const QString descricao = descricaoRegistro(ultimo);
    if (ultimo.pendente())
        return kPerguntaCupomNaoConfirmado.arg(idEntrada).arg(descricao);
    if (ultimo.destino == destino && destino == kDestinoEcf)
        return kPerguntaNovoCupom.arg(idEntrada).arg(descricao);
    if (ultimo.destino == destino && destino == kDestinoPdv)
        return kPerguntaReenvio.arg(idEntrada).arg(descricao);
    return kPerguntaOutroDestino.arg(idEntrada).arg(descricao);
}

RegistroCupom registrarCupom(ConexaoBanco &conexao, const QList<EstadiaCupom> &estadias, const QString &serie)
{
    QList<EstadiaCupom> ordem = estadias;
    // Locked in key order: two coupons sharing stays never wait on each other in a circle.
    std::sort(ordem.begin(), ordem.end(),
              [](const EstadiaCupom &a, const EstadiaCupom &b) { return a.idEntrada < b.idEntrada; });
    return conexao.emTransacao([&] {
        RegistroCupom r;
        for (const EstadiaCupom &e : ordem) {
            const Linha w = conexao.ler(
                QStringLiteral("SELECT BAIXA, EXCLUIDO FROM WALK_IN WHERE ID_WALK_IN = ? WITH LOCK"), {e.idEntrada});
            Situacao s;
            s.existe = !w.vazia();
            s.cancelada = w.texto(QStringLiteral("EXCLUIDO")) != QLatin1String("N");
            s.aberta = w.texto(QStringLiteral("BAIXA")) != QLatin1String("S");
            r.recusa = motivoEntrada(e.idEntrada, s);
            // What was recorded since the stay was listed, by its keys: a
            // record taken back meanwhile is no hand-over, and one taken
            // back then another made is the new one.
            if (r.recusa.isEmpty())
                if (const QList<Registro> novos = lerRegistros(conexao, e.idEntrada, e.chaveVista, true);
                    !novos.isEmpty())
                    r.recusa = kMsgEnviadaNoMeioTempo.arg(e.idEntrada).arg(descricaoRegistros(novos));
            if (!r.recusa.isEmpty())
                return RegistroCupom{{}, r.recusa};
        }
        const QDateTime agora = Relogio::agora();
        // The coupon's rows share the key of the first one.
        const qint64 cupom = conexao.gerador(QStringLiteral("GEN_ID_ENTREGA_FISCAL"), 1);
        for (const EstadiaCupom &e : ordem) {
            const qint64 chave = r.chaves.isEmpty() ? cupom : conexao.gerador(QStringLiteral("GEN_ID_ENTREGA_FISCAL"), 1);
            conexao.executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTREGA_FISCAL, ID_ENTRADA, DESTINO, "
                                            "DOCUMENTO, DATA, HORA, USUARIO, ESTACAO, SITUACAO, SERIE, ID_CUPOM) "
                                            "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                             {chave, e.idEntrada, kDestinoEcf, agora.date(), agora.time(),
                              Sessao::atual().login.left(10), Sessao::atual().estacao(), kSituacaoPendente,
                              serie.isEmpty() ? QVariant() : QVariant(serie), cupom});
            r.chaves << chave;
        }
        return r;
    });
}

namespace {

// The coupon's records still not confirmed, changed by `sql` (its last
// marker is the key, the ones before it `antes`).
void alterarPendentes(ConexaoBanco &conexao, const RegistroCupom &r, const QString &sql, const Valores &antes)
{
    if (r.chaves.isEmpty())
        return;
    conexao.emTransacao([&] {
        for (qint64 chave : r.chaves)
            conexao.executar(sql, Valores(antes) << chave << kDestinoEcf << kSituacaoPendente);
    });
}

} // namespace

void confirmarCupom(ConexaoBanco &conexao, const RegistroCupom &r, qint64 coo)
{
    alterarPendentes(conexao, r,
                     QStringLiteral("UPDATE ENTREGA_FISCAL SET SITUACAO = ?, DOCUMENTO = ? "
                                    "WHERE ID_ENTREGA_FISCAL = ? AND DESTINO = ? AND SITUACAO = ?"),
                     {kSituacaoEmitido, coo});
}

void numerarCupom(ConexaoBanco &conexao, const RegistroCupom &r, qint64 coo)
{
    alterarPendentes(conexao, r,
                     QStringLiteral("UPDATE ENTREGA_FISCAL SET DOCUMENTO = ? "
                                    "WHERE ID_ENTREGA_FISCAL = ? AND DESTINO = ? AND SITUACAO = ?"),
                     {coo});
}

void desfazerRegistroCupom(ConexaoBanco &conexao, const RegistroCupom &r)
{
    alterarPendentes(conexao, r,
                     QStringLiteral("DELETE FROM ENTREGA_FISCAL WHERE ID_ENTREGA_FISCAL = ? AND DESTINO = ? "
                                    "AND SITUACAO = ?"),
                     {});
}

namespace {

// The stays of a coupon's rows still counting (printed or not confirmed),
// in key order, those rows marked cancelled with the coupon's number.
QList<qint64> marcarCancelado(ConexaoBanco &conexao, const QString &onde, const Valores &v, qint64 coo)
{
    const Valores vivos = Valores(v) << kDestinoEcf << kSituacaoEmitido << kSituacaoPendente;
    const QString filtro = onde + QStringLiteral(" AND DESTINO = ? AND SITUACAO IN (?, ?)");
    QList<qint64> estadias;
    for (const Linha &l : conexao.lerTodas(
             QStringLiteral("SELECT DISTINCT ID_ENTRADA FROM ENTREGA_FISCAL WHERE %1 ORDER BY ID_ENTRADA").arg(filtro),
             vivos))
        estadias << l.inteiro(QStringLiteral("ID_ENTRADA"));
    if (!estadias.isEmpty())
        conexao.executar(QStringLiteral("UPDATE ENTREGA_FISCAL SET SITUACAO = ?, DOCUMENTO = ? WHERE %1").arg(filtro),
                         Valores{kSituacaoCancelado, coo} + vivos);
    return estadias;
}

// This workstation's records made before they named their printer, or
// naming it by one of the serial numbers it had before (`anteriores`): the
// condition, whose values are the serial numbers and the workstation.
QString daEstacaoSemSerie(const QStringList &anteriores)
{
    return (anteriores.isEmpty() ? QStringLiteral("SERIE IS NULL")
                                 : QStringLiteral("(SERIE IS NULL OR SERIE IN (%1))")
                                       .arg(QStringList(anteriores.size(), QStringLiteral("?")).join(QStringLiteral(", "))))
           + QStringLiteral(" AND ESTACAO = ?");
}
Valores valoresDaEstacao(const QStringList &anteriores)
{
    Valores v;
    for (const QString &s : anteriores)
        v << s;
    return v << Sessao::atual().estacao();
}

} // namespace

QList<qint64> cancelarCupom(ConexaoBanco &conexao, const QString &serie, qint64 coo, bool aberto,
                            const QStringList &seriesAnteriores)
{
    // Only this printer numbered the coupon: the same COO of another printer
    // (another workstation's, or the one this printer replaced) is another
    // coupon. The stays' rows are not locked: the printer has already
    // cancelled the coupon, and only these records are written (a hand-over
    // that meets them at the same moment still sees the coupon and asks).
    return lerComColunasNovas([&] {
        return conexao.emTransacao([&] {
            // The latest coupon with the number, whatever became of it: an
            // older one never stands in for it.
            const Linha doNumero = conexao.ler(
                QStringLiteral("SELECT FIRST 1 ID_CUPOM FROM ENTREGA_FISCAL WHERE DESTINO = ? AND SERIE = ? "
                               "AND DOCUMENTO = ? AND ID_CUPOM IS NOT NULL ORDER BY ID_ENTREGA_FISCAL DESC"),
                {kDestinoEcf, serie, coo});
            qint64 cupom = doNumero.inteiro(QStringLiteral("ID_CUPOM"));
            if (cupom == 0 && aberto) {
                // The open coupon may have been opened under a serial number
                // the printer had before (recorded so at this workstation).
                QString seriesDaImpressora = QStringLiteral("SERIE = ?");
                Valores valores{kDestinoEcf, kSituacaoPendente, serie};
                if (!seriesAnteriores.isEmpty()) {
                    seriesDaImpressora = QStringLiteral("(SERIE = ? OR (SERIE IN (%1) AND ESTACAO = ?))")
                                             .arg(QStringList(seriesAnteriores.size(), QStringLiteral("?"))
                                                      .join(QStringLiteral(", ")));
                    for (const QString &s : seriesAnteriores)
                        valores << s;
                    valores << Sessao::atual().estacao();
                }
                const Linha ultimo = conexao.ler(
                    QStringLiteral("SELECT FIRST 1 ID_CUPOM, DOCUMENTO FROM ENTREGA_FISCAL WHERE DESTINO = ? "
                                   "AND SITUACAO = ? AND %1 AND ID_CUPOM IS NOT NULL "
                                   "ORDER BY ID_ENTREGA_FISCAL DESC")
                        .arg(seriesDaImpressora),
                    valores);
                if (!ultimo.vazia() && ultimo.inteiro(QStringLiteral("DOCUMENTO")) == 0)
                    cupom = ultimo.inteiro(QStringLiteral("ID_CUPOM"));
            }
            if (cupom > 0)
                return marcarCancelado(conexao, QStringLiteral("ID_CUPOM = ?"), {cupom}, coo);
            // Records made before they named their printer, or naming it by
            // a serial number it had before.
            const QString daEstacao = daEstacaoSemSerie(seriesAnteriores);
            const Valores valores = valoresDaEstacao(seriesAnteriores) << coo;
            const Linha antigo = conexao.ler(
                QStringLiteral("SELECT FIRST 1 DATA, HORA FROM ENTREGA_FISCAL WHERE DESTINO = ? AND %1 "
                               "AND DOCUMENTO = ? ORDER BY ID_ENTREGA_FISCAL DESC")
                    .arg(daEstacao),
                Valores{kDestinoEcf} + valores);
            if (antigo.vazia())
                return QList<qint64>();
            return marcarCancelado(conexao, daEstacao + QStringLiteral(" AND DOCUMENTO = ? AND DATA = ? AND HORA = ?"),
                                   Valores(valores) << antigo.data(QStringLiteral("DATA"))
                                                    << antigo.hora(QStringLiteral("HORA")),
                                   coo);
        });
    });
}

QList<CupomNaoConfirmado> cuponsNaoConfirmados(ConexaoBanco &conexao, const QString &serie,
                                               const QStringList &seriesAnteriores, const QStringList &retiradas)
{
    QStringList series{serie};
    for (const QString &s : retiradas)
        if (!s.isEmpty() && !series.contains(s))
            series << s;
    Valores valores{kDestinoEcf, kSituacaoPendente};
    for (const QString &s : series)
        valores << s;
    valores += valoresDaEstacao(seriesAnteriores);
    const QList<Linha> linhas = lerComColunasNovas([&] {
        return conexao.lerTodas(
            QStringLiteral("SELECT ID_ENTREGA_FISCAL, ID_ENTRADA, DOCUMENTO, SERIE, "
                           "COALESCE(ID_CUPOM, ID_ENTREGA_FISCAL) AS CUPOM FROM ENTREGA_FISCAL "
                           "WHERE DESTINO = ? AND SITUACAO = ? "
                           "AND (SERIE IN (%1) OR (%2)) ORDER BY ID_ENTREGA_FISCAL")
                .arg(QStringList(series.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                     daEstacaoSemSerie(seriesAnteriores)),
            valores);
    });
    QList<CupomNaoConfirmado> r;
    QList<qint64> chavesCupom;
    for (const Linha &l : linhas) {
        const qint64 cupom = l.inteiro(QStringLiteral("CUPOM"));
        qsizetype i = chavesCupom.indexOf(cupom);
        if (i < 0) {
            chavesCupom << cupom;
            r.append({l.inteiro(QStringLiteral("DOCUMENTO")), l.texto(QStringLiteral("SERIE")).trimmed(), {}, {}});
            i = r.size() - 1;
        }
        r[i].chaves << l.inteiro(QStringLiteral("ID_ENTREGA_FISCAL"));
        const qint64 estadia = l.inteiro(QStringLiteral("ID_ENTRADA"));
        if (!r[i].estadias.contains(estadia))
            r[i].estadias << estadia;
    }
    for (CupomNaoConfirmado &c : r)
        std::sort(c.estadias.begin(), c.estadias.end());
    return r;
}

bool conferirCupom(ConexaoBanco &conexao, const CupomNaoConfirmado &c, bool impresso)
{
    return conexao.emTransacao([&] {
        for (qint64 chave : c.chaves)
            if (conexao.ler(QStringLiteral("SELECT SITUACAO FROM ENTREGA_FISCAL WHERE ID_ENTREGA_FISCAL = ? WITH LOCK"),
                            {chave})
                    .texto(QStringLiteral("SITUACAO"))
                    .trimmed()
                != kSituacaoPendente)
                return false;
        for (qint64 chave : c.chaves)
            conexao.executar(QStringLiteral("UPDATE ENTREGA_FISCAL SET SITUACAO = ? WHERE ID_ENTREGA_FISCAL = ?"),
                             {impresso ? kSituacaoEmitido : kSituacaoNaoImpresso, chave});
        NovoRegistrarLog(conexao, QStringLiteral("Conferiu Cupom Fiscal Não Confirmado pela Bobina"),
                         QStringLiteral("Cupom Fiscal %1 das Hospedagens Nº %2: não confirmado")
                             .arg(nomeCupom(c.coo, c.serie), listaEstadias(c.estadias)),
                         impresso ? QStringLiteral("impresso") : QStringLiteral("não impresso"));
        return true;
    });
}

QString nomeCupom(qint64 coo, const QString &serie)
{
    return (coo > 0 ? QStringLiteral("COO ") + textoCoo(coo) : QStringLiteral("sem número"))
           + (serie.isEmpty() ? QString() : QStringLiteral(" da impressora ") + serie);
}

QString listaEstadias(const QList<qint64> &estadias)
{
    QStringList t;
    for (qint64 e : estadias)
        t << QString::number(e);
    return t.join(QStringLiteral(", "));
}

ConexaoBanco *bancoCompanheiro(bool nfce)
{
    if (nfce)
        return &DM->ConexaoZentroControle;
    return tParametros().sim(QStringLiteral("UTILIZA_FISCAL")) ? &DM->ConexaoPDV : nullptr;
}

QString textoFalhaRegistro(const std::exception &e)
{
    const auto *banco = dynamic_cast<const ErroBanco *>(&e);
    if (!banco)
        return mensagemErro(e);
    if (semColunasNovas(*banco))
        return kMsgColunasAntigas;
    if (semColunasDoCupom(*banco))
        return kMsgColunasCupomAntigas;
    for (const QString &t : {banco->texto(), banco->detalhe()})
        if (t.contains(QLatin1String("CK_ENTREGA_FISCAL_SITUACAO"), Qt::CaseInsensitive))
            return kMsgRegraSituacaoAntiga;
    // A database made before the coupon's record: its rule lists only the
    // companion programs' destinations. The rule is the table's only check;
    // the engine leaves its name out when it was replaced while this
    // workstation was connected.
    for (const QString &t : {banco->texto(), banco->detalhe()})
        if (t.contains(QLatin1String("CK_ENTREGA_FISCAL_DESTINO"), Qt::CaseInsensitive)
            || t.contains(QLatin1String("violates CHECK constraint"), Qt::CaseInsensitive))
            return kMsgRegraAntiga;
    return textoParaUsuario(*banco);
}

QString descricaoConsumo(qint64 idEntrada) { return QStringLiteral("CONSUMO HOSPEDAGEM N° %1").arg(idEntrada); }
QString descricaoHospedagem(qint64 idEntrada) { return QStringLiteral("HOSPEDAGEM N° %1").arg(idEntrada); }

Orcamento montarOrcamento(const ExtratoConta::Extrato &x, qint64 codigo, const QDateTime &agora)
{
    const ExtratoConta::Estadia &e = x.estadia;
    Orcamento o;
    o.codigo = codigo;
    o.emissao = agora.date();
    o.hora = agora.time();
    o.codCliente = QString::number(e.idCliente);
    o.nomeCliente = e.nomeCliente.left(50);
    o.valor = pagamentos(e);
    o.obs = QStringLiteral("HOS %1").arg(e.id);

    QList<ExtratoConta::LinhaExtrato> noites;
    QList<ExtratoConta::LinhaExtrato> consumo;
    for (const ExtratoConta::LinhaExtrato &l : x.linhas)
        (l.noite ? noites : consumo) << l;
    auto porChave = [](const ExtratoConta::LinhaExtrato &a, const ExtratoConta::LinhaExtrato &b) { return a.id < b.id; };
    std::sort(noites.begin(), noites.end(), porChave);
    std::sort(consumo.begin(), consumo.end(), porChave);

    const QString hoje = dataDMA(o.emissao);
    const QString cod = QString::number(codigo);
    int controle = 0;
    auto item = [&](qint64 produto, qint64 qtd, Dinheiro preco, Dinheiro total, const QString &descricao,
                    const QString &sitTribut) {
        ItemOrcamento i;
        i.controle = ++controle;
        i.codProduto = produto;
        i.qtde = qtd;
        i.preco = preco;
        i.total = total;
        i.descricao = descricao;
        i.hash = md5(cod + QString::number(i.controle) + hoje + QString::number(produto) + descricao
                     + QString::number(qtd) + QStringLiteral("UN") + textoValor(preco) + textoValor(total) + sitTribut
                     + QStringLiteral("N"));
        o.itens << i;
    };
    // A night: product 1 "DIARIA", tax situation 17.
    for (const ExtratoConta::LinhaExtrato &l : noites)
        item(1, 1, l.valorUnit, l.valorUnit, QStringLiteral("DIARIA"), QStringLiteral("17"));
    // A consumption line at quantity × unit price, without its service fee.
    for (const ExtratoConta::LinhaExtrato &l : consumo)
        item(l.idPS, l.qtd, l.valorUnit, l.valorUnit * l.qtd, l.descricaoProduto.left(60), l.sitTribut);
    o.hash = md5(cod + QStringLiteral("1") + o.nomeCliente + o.codCliente + dataMDA(o.emissao) + textoValor(o.valor));
    return o;
}

Dinheiro pagamentos(const ExtratoConta::Estadia &e)
{
    return e.dinheiro + e.visa + e.master + e.hiper + e.cheque + e.nota + e.debVisa + e.debMaster;
}

PedidoControle montarPedido(const ExtratoConta::Extrato &x, bool apenasConsumo)
{
    const ExtratoConta::Estadia &e = x.estadia;
    PedidoControle p;
    QList<ExtratoConta::LinhaExtrato> consumo;
    for (const ExtratoConta::LinhaExtrato &l : x.linhas)
        if (!l.noite)
            consumo << l;
    std::sort(consumo.begin(), consumo.end(),
              [](const ExtratoConta::LinhaExtrato &a, const ExtratoConta::LinhaExtrato &b) { return a.id < b.id; });
    Dinheiro somaConsumo;
    for (const ExtratoConta::LinhaExtrato &l : consumo) {
        p.itens << ItemPedido{l.idPS, l.descricaoProduto.left(90), l.qtd, l.valorUnit};
        somaConsumo += l.valorUnit * l.qtd;
    }
    if (apenasConsumo) {
        p.descricao = descricaoConsumo(e.id);
        p.valor = somaConsumo;
    } else {
        // The whole stay: what it was paid, with its discount and addition.
        p.descricao = descricaoHospedagem(e.id);
        p.valor = pagamentos(e);
        p.desconto = e.desconto;
        p.acrescimo = e.acrescimo;
    }
    p.codCliente = QString::number(e.idCliente).rightJustified(4, QLatin1Char('0'));
    return p;
}

// ------------------------------------------------------------ Cupom Fiscal

namespace {

// A stay handed over before: a range leaves it out (on a line of its own
// when its only hand-overs are coupons the printer never confirmed), a
// single statement asks, naming the last one. False: not sent.
bool aceitaNovoDocumento(qint64 id, const Situacao &s, const QString &destino, Faixa *faixa, Resultado *r)
{
    if (s.registros.isEmpty())
        return true;
    if (faixa) {
        *r = s.soNaoConfirmados() ? Resultado::NaoConfirmado : Resultado::JaEnviado;
        return false;
    }
    if (!Mensagem::pergunta(perguntaNovoDocumento(id, s.registros.last(), destino), {}, Mensagem::Nao)) {
        *r = Resultado::Cancelado;
        return false;
    }
    return true;
}

QString dataHora(const QDate &d, const QTime &h)
{
    QString t = dataDMA(d);
    if (h.isValid())
        t += QStringLiteral(" às ") + h.toString(QStringLiteral("HH:mm:ss"));
    return t;
}

// Why another stay's document found under the stay's number is not the
// stay's (`outro` names it): its customer or total, else when it was issued.
QString textoDocumentoDeOutra(const QString &outro, const Achado &a, const ExtratoConta::Estadia &e)
{
    const QString numero = QString::number(e.id);
    const QString saida = dataHora(e.dataSaida, e.horaSaida);
    if (a.mesmosDados && a.emissao == Emissao::Antes)
        return kDocumentoAnterior.arg(outro, a.nota, numero, dataHora(a.data, a.hora), saida);
    if (a.mesmosDados && a.emissao == Emissao::MesmoDiaSemHora)
        return kDocumentoDoDiaSemHora.arg(outro, a.nota, numero, dataDMA(a.data), saida);
    return kDocumentoDeOutra.arg(outro, a.nota, numero);
}

// Only another stay's document under the stay's number at the destination
// (`documento` names it, "%1" its number): a range leaves the stay out, a
// single statement asks before the stay's own document. False: not sent.
bool aceitaDocumentoDeOutra(const ExtratoConta::Estadia &e, const Achados &a, const QString &documento, Faixa *faixa,
                            Resultado *r)
{
    if (a.daEstadia || !a.deOutra)
        return true;
    const QString motivo = textoDocumentoDeOutra(documento.arg(a.deOutra->documento), *a.deOutra, e);
    if (faixa) {
        faixa->motivo = motivo + kEnvieSozinha;
        *r = Resultado::Recusado;
        return false;
    }
    if (!Mensagem::pergunta(motivo + kPerguntaNovoDocumentoParaEla, {}, Mensagem::Nao)) {
        *r = Resultado::Cancelado;
        return false;
    }
    return true;
}

} // namespace

Resultado cupomFiscal(ConexaoBanco &conexao, const ExtratoConta::Extrato &x, Faixa *faixa)
{
    const qint64 id = x.estadia.id;
    if (const QString motivo = motivoRecusa(conexao, x); !motivo.isEmpty()) {
        recusar(faixa, motivo);
        return Resultado::Recusado;
    }
    Resultado resultado = Resultado::Enviado;
    if (!tParametros().sim(QStringLiteral("UTILIZA_FISCAL"))) {
        if (!abrirRotinasFiscais) {
            recusar(faixa, kMsgSemRotinas);
            return Resultado::Recusado;
        }
        // The routines record the coupon before printing it, checking that
        // nothing was recorded on the stay since these records were read.
        const Situacao s = situacao(conexao, id);
        if (!aceitaNovoDocumento(id, s, kDestinoEcf, faixa, &resultado))
            return resultado;
        const QList<qint64> impressas = abrirRotinasFiscais(id, s.ultimaChave);
        if (!impressas.contains(id)) {
            if (!faixa)
                return Resultado::RotinasFiscais;
            // A coupon the routines left not confirmed may have been printed:
            // the range says so, as it does of one left so before.
            const QList<Registro> novos = lerRegistros(conexao, id, s.ultimaChave, true);
            if (std::any_of(novos.cbegin(), novos.cend(), [](const Registro &r) { return r.pendente(); }))
                return Resultado::NaoConfirmado;
            faixa->motivo = impressas.isEmpty() ? kMsgSemCupom : kMsgForaDoCupom;
            return Resultado::RotinasFiscais;
        }
        if (faixa)
            for (qint64 e : impressas)
                if (e != id)
                    faixa->outrasNoCupom << e;
        return Resultado::Enviado;
    }

    // The point of sale's database held for the whole hand-over, and let go
    // before anything is shown or the program started: on the embedded
    // engine the program opens it to bill the document.
    ConexaoBanco &pdv = DM->ConexaoPDV;
    std::optional<UsoBanco> uso(std::in_place, pdv);
    // The documents under the stay's note in this workstation's point of
    // sale: the stay's own recorded (made now when a hand-over's record
    // failed); another stay's named before the stay's own is written.
    const Achados noPdv = separarAchados(conexao, id, kDestinoPdv, documentosNoPdv(pdv, x));
    const Situacao s = situacao(conexao, id);
    if (!aceitaNovoDocumento(id, s, kDestinoPdv, faixa, &resultado))
        return resultado;
    if (!aceitaDocumentoDeOutra(x.estadia, noPdv, QStringLiteral("O Orçamento Nº %1 do Zentro PDV"), faixa, &resultado))
        return resultado;

    QList<Registro> novos; // recorded since `s` was read (here or at another workstation)
    bool gravado = false;
    QString recusa;
    Orcamento o;
    try {
        conexao.emTransacao([&] {
            recusa = travarEstadia(conexao, id);
            if (!gravado && !recusa.isEmpty())
                return;
            if (!gravado) {
                novos = lerRegistros(conexao, id, s.ultimaChave, true);
                if (!novos.isEmpty())
                    return;
            }
            if (!gravado) {
                pdv.emTransacao([&] {
                    o = montarOrcamento(x, pdv.gerador(QStringLiteral("GEN_ORCAMENTO_ID"), 1), Relogio::agora());
                    pdv.executar(
                        QStringLiteral("INSERT INTO ORCAMENTO (CODIGO, DTEMISSAO, CODCLIENTE, NOMECLIENTE, CODVENDEDOR, "
                                       "DESCONTO, VALOR, TOTALCUSTO, OBS, NUMERO_DAV, VALIDADE, SITUACAO, FLAG, HORA, HASH) "
                                       "VALUES (?, ?, ?, ?, 1, 0, ?, 0, ?, ?, ?, 'A', '0', ?, ?)"),
                        {o.codigo, o.emissao, o.codCliente, o.nomeCliente, o.valor.paraBanco(),
                         o.obs, o.codigo, o.emissao, o.hora, o.hash});
                    for (const ItemOrcamento &i : o.itens)
                        pdv.executar(QStringLiteral("INSERT INTO ITEMORCAMENTO (CODIGO, CONTROLE, CODPRODUTO, QTDE, PRECO, "
                                                    "TOTALITEN, CUSTO, TABELA, DESCRICAO, MAODEOBRA, CANCELADO, HASH) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, 0, 'V', ?, 'N', 'N', ?)"),
                                     {o.codigo, i.controle, i.codProduto, i.qtde, i.preco.paraBanco(),
                                      i.total.paraBanco(), i.descricao, i.hash});
                });
                gravado = true;
            }
            registrar(conexao, id, kDestinoPdv, o.codigo);
        });
    } catch (const std::exception &e) {
        if (!gravado)
            throw;
        uso.reset();
        const QString texto =
            kMsgRegistroFalhou.arg(QStringLiteral("O Zentro PDV")).arg(o.codigo).arg(mensagemErro(e));
        if (faixa)
            throw ErroSistema(texto);
        Mensagem::erro(texto);
        ProgramaCompanheiro::abrirZentroPDV();
        return Resultado::Enviado;
    }
    uso.reset();
    if (!gravado && !recusa.isEmpty()) {
        recusar(faixa, recusa);
        return Resultado::Recusado;
    }
    if (!gravado) {
        if (!faixa)
            Mensagem::aviso(kMsgOutraEstacao.arg(descricaoRegistros(novos)));
        return Resultado::JaEnviado;
    }
    if (!faixa)
        ProgramaCompanheiro::abrirZentroPDV();
    return Resultado::Enviado;
}

// ------------------------------------------------------------ NFC-e

Resultado nfce(ConexaoBanco &conexao, const ExtratoConta::Extrato &x, Faixa *faixa)
{
    const qint64 id = x.estadia.id;
    if (const QString motivo = motivoRecusa(conexao, x); !motivo.isEmpty()) {
        recusar(faixa, motivo);
        return Resultado::Recusado;
    }
    const QString modo = tParametros().texto(QStringLiteral("NFCE_AP_PROD"));
    const bool apenasConsumo = modo == QLatin1String("S");
    if (!apenasConsumo && modo != QLatin1String("N"))
        return Resultado::Recusado;
    const PedidoControle p = montarPedido(x, apenasConsumo);
    if (apenasConsumo && p.itens.isEmpty()) {
        recusar(faixa, kMsgSemConsumo);
        return Resultado::Recusado;
    }

    // The control program's database held for the whole hand-over, and let
    // go before anything is shown or the program started.
    ConexaoBanco &ctl = DM->ConexaoZentroControle;
    std::optional<UsoBanco> uso(std::in_place, ctl);
    garantirGerador(ctl, QStringLiteral("GEN_ID_PEDIDO"), QStringLiteral("PEDIDO"), QStringLiteral("ID_PEDIDO"));
    garantirGerador(ctl, QStringLiteral("GEN_ID_RECEBER"), QStringLiteral("RECEBER"), QStringLiteral("ID_RECEBER"));
    // Already prepared here (the stay's own live receivable in this
    // workstation's control program): refused, nothing written there; this
    // workstation's record of it made when a hand-over's record failed.
    const auto jaPreparadaAqui = [&] {
        uso.reset();
        if (!faixa) {
            Mensagem::aviso(kMsgJaPreparada);
            abrirZentroControle();
        }
        return Resultado::JaEnviado;
    };
    const Achados noControle = separarAchados(conexao, id, kDestinoNfce, documentosNoControle(ctl, x));
    if (noControle.daEstadia)
        return jaPreparadaAqui();

    // Handed over before, to any destination at any workstation: a range
    // leaves it out, a single statement asks; so too when only another
    // stay's receivable carries the stay's number.
    const Situacao s = situacao(conexao, id);
    Resultado resultado = Resultado::Enviado;
    if (!aceitaNovoDocumento(id, s, kDestinoNfce, faixa, &resultado))
        return resultado;
    if (!aceitaDocumentoDeOutra(x.estadia, noControle, QStringLiteral("O Pedido Nº %1 do Zentro Controle"), faixa, &resultado))
        return resultado;

    QList<Registro> novos; // recorded since `s` was read (here or at another workstation)
    qint64 jaPreparada = 0;
    bool gravado = false;
    QString recusa;
    qint64 pedido = 0;
    try {
        conexao.emTransacao([&] {
            recusa = travarEstadia(conexao, id);
            if (!gravado && !recusa.isEmpty())
                return;
            if (!gravado) {
                novos = lerRegistros(conexao, id, s.ultimaChave, true);
                if (!novos.isEmpty())
                    return;
                pedido = 0;
                ctl.emTransacao([&] {
                    // The stay's own receivable written meanwhile (another
                    // stay's the clerk was told of is not it).
                    jaPreparada = 0;
                    for (const Achado &a : documentosNoControle(ctl, x))
                        if (daEstadia(conexao, id, kDestinoNfce, a))
                            jaPreparada = a.documento;
                    if (jaPreparada > 0)
                        return;
                    const QDateTime agora = Relogio::agora();
                    const QDate hoje = agora.date();
                    const QString usuario = Sessao::atual().login;
                    pedido = ctl.gerador(QStringLiteral("GEN_ID_PEDIDO"), 1);
                    ctl.executar(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO, TALAO, MAQUINA, ID_FUNCIONARIO, COMISSAO, "
                                                "ENTREGUE, DATA_PEDIDO, HORA, DATA_ENTREGA, FORMA_PAG, USUARIO) "
                                                "VALUES (?, 0, 1, ?, 0, 'S', ?, ?, ?, 'V', ?)"),
                                 {pedido, kSemCliente, hoje, agora.time(), hoje, usuario});
                    for (const ItemPedido &i : p.itens)
                        ctl.executar(QStringLiteral("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, DESCRICAO, "
                                                    "QTD, VALOR, ID_COR, ID_ESTOFADO, CUSTO, LUCRO, DATA_LANCAMENTO) "
                                                    "VALUES (?, ?, ?, ?, ?, 1, 1, 0, 0, ?)"),
                                     {pedido, i.idProduto, i.descricao, i.qtd, i.valor.paraBanco(), hoje});
                    const QString idCliente = clienteNoControle(ctl, p.codCliente);
                    const qint64 receber = ctl.gerador(QStringLiteral("GEN_ID_RECEBER"), 1);
                    ctl.executar(QStringLiteral("INSERT INTO RECEBER (ID_RECEBER, ID_PEDIDO, SITUACAO, DESCRICAO, DATA_LANC, "
                                                "VALOR, DESCONTO, ACRESCIMO, ID_CLIENTE, ID_DEPENDENTE, CREDIARIO) "
                                                "VALUES (?, ?, 'O', ?, ?, ?, ?, ?, ?, 0, 'N')"),
                                 {receber, pedido, p.descricao, hoje, p.valor.paraBanco(), p.desconto.paraBanco(),
                                  p.acrescimo.paraBanco(), idCliente});
                    ctl.executar(QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, FORMA_PAG, "
                                                "USUARIO, DRE, TIPO_CRED, COMPUTAR, CREDIARIO, MAQUINA) "
                                                "VALUES (?, ?, ?, 'Dinheiro', ?, 'N', 'CREDIARIO', 'N', 'N', 1)"),
                                 {receber, p.valor.paraBanco(), hoje, usuario});
                    ctl.executar(QStringLiteral("INSERT INTO NFE (ID_PEDIDO, NFCE) VALUES (?, 'S')"), {pedido});
                });
                if (jaPreparada > 0)
                    return;
                gravado = true;
            }
            registrar(conexao, id, kDestinoNfce, pedido);
        });
    } catch (const std::exception &e) {
        if (!gravado)
            throw;
        uso.reset();
        const QString texto =
            kMsgRegistroFalhou.arg(QStringLiteral("O Zentro Controle")).arg(pedido).arg(mensagemErro(e));
        if (faixa)
            throw ErroSistema(texto);
        Mensagem::erro(texto);
        abrirZentroControle();
        return Resultado::Enviado;
    }
    if (jaPreparada > 0) {
        Achado proprio;
        proprio.documento = jaPreparada;
        proprio.confere = true;
        separarAchados(conexao, id, kDestinoNfce, {proprio});
        return jaPreparadaAqui();
    }
    uso.reset();
    if (!gravado && !recusa.isEmpty()) {
        recusar(faixa, recusa);
        return Resultado::Recusado;
    }
    if (!gravado) {
        if (!faixa)
            Mensagem::aviso(kMsgOutraEstacao.arg(descricaoRegistros(novos)));
        return Resultado::JaEnviado;
    }
    if (faixa)
        return Resultado::Enviado;
    Mensagem::info(kMsgSucessoNfce);
    abrirZentroControle();
    return Resultado::Enviado;
}

// ------------------------------------------------------------ launcher

QString caminhoZentroControle()
{
    return Caminhos::mapearWindows(QStringLiteral("C:\\Tevra\\Zentro Controle 5.exe"));
}

QString pastaZentroControle() { return Caminhos::mapearWindows(QStringLiteral("C:\\Tevra\\")); }

ProgramaCompanheiro::Resultado abrirZentroControle(qint64 *pid)
{
    using ProgramaCompanheiro::Resultado;
    const QString programa = caminhoZentroControle();
    const QList<qint64> rodando = ProgramaCompanheiro::emExecucao(programa);
    if (!rodando.isEmpty()) {
        ProgramaCompanheiro::trazerParaFrente(QStringLiteral("Zentro Controle 5"));
        if (pid)
            *pid = rodando.first();
        return Resultado::JaEmExecucao;
    }
    if (!QFileInfo(programa).isFile()) {
        Mensagem::aviso(QStringLiteral("O programa Zentro Controle 5 não foi encontrado em:\n") + programa);
        return Resultado::NaoEncontrado;
    }
    if (!ProgramaCompanheiro::iniciar(programa, {QStringLiteral("0")}, pastaZentroControle(), pid)) {
        Mensagem::erro(QStringLiteral("Não foi possível iniciar o programa Zentro Controle 5:\n") + programa);
        return Resultado::FalhaAoIniciar;
    }
    return Resultado::Iniciado;
}

} // namespace EntregaFiscal
