#pragma once

#include <QHash>
#include <QImage>

namespace gantt {

// Images painted once and blitted from then on, within a memory budget. Images live in two
// generations: a lookup moves an image into the young one, and when the young generation
// has spent half the budget the old one is dropped. What was on screen lately stays.
template<typename Key>
class ImageCache
{
public:
    explicit ImageCache(qint64 budgetBytes) : m_halfBudget(budgetBytes / 2) { }

    // The image of `key`, painted by `paint()` (which returns a QImage) when not cached.
    template<typename Paint>
    const QImage &get(const Key &key, Paint paint)
    {
        const auto young = m_young.constFind(key);
        if (young != m_young.constEnd())
            return *young;
        const auto old = m_old.constFind(key);
        QImage image = old != m_old.constEnd() ? *old : paint();
        m_bytes += image.sizeInBytes();
        if (m_bytes > m_halfBudget) {
            m_old = std::move(m_young);
            m_young = {};
            m_bytes = image.sizeInBytes();
        }
        return *m_young.insert(key, std::move(image));
    }

    void clear()
    {
        m_young.clear();
        m_old.clear();
        m_bytes = 0;
    }

private:
    QHash<Key, QImage> m_young;
    QHash<Key, QImage> m_old;
    qint64 m_bytes = 0;
    qint64 m_halfBudget;
};

} // namespace gantt
