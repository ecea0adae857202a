#include "ui/widgets/Icons.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <array>
#include <future>
#include <vector>

namespace Ui {
namespace {

constexpr std::array<int, 9> kRenderedSizes = {16, 20, 25, 32, 40, 48, 50, 64, 256};

QString RenderingPath(const QString& name, int size)
{
    return QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
}

// An icon that decodes a rendering only when it is first drawn: the windows
// hold some seventy icons, and decoding every size of each at start-up took a
// good part of it, while the menus' pictures are seldom shown at all.
class RenderingsEngine : public QIconEngine {
public:
    RenderingsEngine(const QString& name, IconDecoding decoding)
        : name_(name)
    {
        for (const int size : kRenderedSizes)
            if (QFile::exists(RenderingPath(name, size)))
                sizes_.push_back(size);
        if (decoding == IconDecoding::AllAhead)
            decodedAhead_ = std::async(std::launch::async, [name, sizes = sizes_] {
                QHash<int, QImage> images;
                for (const int side : sizes)
                    images.insert(side, QImage(RenderingPath(name, side)));
                return images;
            }).share();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = BestSide(std::min(size.width(), size.height()));
        if (side == 0)
            return {};
        QPixmap& pixmap = loaded_[side];
        if (pixmap.isNull())
            pixmap = decodedAhead_.valid() ? QPixmap::fromImage(decodedAhead_.get().value(side))
                                           : QPixmap(RenderingPath(name_, side));
        QPixmap scaled = pixmap.size() == size ? pixmap : pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            // Greyed or tinted by the style, as for any other icon.
            QStyleOption option;
            option.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(mode, scaled, &option);
        }
        return scaled;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = BestSide(std::min(size.width(), size.height()));
        return side == 0 ? QSize() : QSize(std::min(side, size.width()), std::min(side, size.height()));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : sizes_)
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine* clone() const override { return new RenderingsEngine(*this); }
    QString key() const override { return QStringLiteral("ZevraRenderings"); }
    bool isNull() override { return sizes_.empty(); }

private:
    // The smallest rendering at least as large as wanted, else the largest.
    int BestSide(int wanted) const
    {
        for (const int side : sizes_)
            if (side >= wanted)
                return side;
        return sizes_.empty() ? 0 : sizes_.back();
    }

    QString name_;
    std::vector<int> sizes_;
    QHash<int, QPixmap> loaded_;
    // Images are decoded on the thread; pixmaps are made from them on the
    // thread that draws.
    std::shared_future<QHash<int, QImage>> decodedAhead_;
};

} // namespace

namespace {

// One icon per picture, shared by every button and menu item that shows it.
// The cache is emptied while the application object is being destroyed, not
// among the program's static objects after it: its pixmaps must go while Qt
// can still free them, and a rendering still being decoded must finish
// while the image readers are still there.
QHash<QString, QIcon>* iconCache = nullptr;

void EmptyIconCache()
{
    delete iconCache;
    iconCache = nullptr;
}

QHash<QString, QIcon>& IconCache()
{
    if (iconCache == nullptr) {
        iconCache = new QHash<QString, QIcon>;
        qAddPostRoutine(EmptyIconCache);
    }
    return *iconCache;
}

} // namespace

QIcon ZevraIcon(const QString& name, IconDecoding decoding)
{
    QHash<QString, QIcon>& icons = IconCache();
    auto found = icons.find(name);
    if (found == icons.end())
        found = icons.insert(name, QIcon(new RenderingsEngine(name, decoding)));
    return *found;
}

} // namespace Ui
