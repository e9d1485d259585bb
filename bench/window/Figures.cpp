#include "Figures.h"

#include <algorithm>
#include <cstdio>

void Figures::add(const std::string& table, const std::string& row, const std::string& unit, double value,
                  const std::string& target, bool reached) {
  if (std::find(tables_.begin(), tables_.end(), table) == tables_.end()) tables_.push_back(table);
  const std::string key = table + "\n" + row;
  auto& entry = rows_[key];
  if (entry.values.empty() && entry.missed == 0) order_[table].push_back(row);
  entry.unit = unit;
  entry.target = target;
  entry.values.push_back(value);
  if (!reached) ++entry.missed;
}

void Figures::print() const {
  for (const auto& table : tables_) {
    std::printf("\n%s\n", table.c_str());
    std::printf("  %-64s %10s %10s %10s  %-5s %s\n", "", "min", "median", "max", "unit", "target");
    for (const auto& name : order_.at(table)) {
      const Row& row = rows_.at(table + "\n" + name);
      auto values = row.values;
      std::sort(values.begin(), values.end());
      const double median = values.size() % 2 == 1 ? values[values.size() / 2]
                                                   : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
      std::printf("  %-64s %10.1f %10.1f %10.1f  %-5s %s", name.c_str(), values.front(), median, values.back(),
                  row.unit.c_str(), row.target.c_str());
      if (row.missed > 0) std::printf("  (%d of %zu not reached: the time waited)", row.missed, values.size());
      std::printf("\n");
    }
  }
}
