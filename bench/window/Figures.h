#pragma once

#include <map>
#include <string>
#include <vector>

// The bench's results: per row of a table, one value per fresh process, printed as min/median/max
// beside the row's target.
class Figures {
 public:
  void add(const std::string& table, const std::string& row, const std::string& unit, double value,
           const std::string& target, bool reached = true);
  void print() const;

 private:
  struct Row {
    std::string unit, target;
    std::vector<double> values;
    int missed = 0;  // values that are only a bound: the awaited image never came
  };
  std::vector<std::string> tables_;
  std::map<std::string, std::vector<std::string>> order_;
  std::map<std::string, Row> rows_;
};
