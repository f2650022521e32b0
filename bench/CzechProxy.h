#pragma once
// The Qt anchor of the grid benchmarks: a sorting proxy that compares texts with a Czech
// collator, as a Qt program would sort a list of Czech names.

#include <QtCore/QCollator>
#include <QtCore/QLocale>
#include <QtCore/QSortFilterProxyModel>

class TCzechProxy : public QSortFilterProxyModel {
public:
    TCzechProxy() { FCollator.setCaseSensitivity(Qt::CaseSensitive); }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        return FCollator.compare(left.data().toString(), right.data().toString()) < 0;
    }

private:
    QCollator FCollator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
};
