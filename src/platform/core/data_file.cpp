#include "platform/core/data_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

#ifndef RK_SOURCE_DATA_DIR
#define RK_SOURCE_DATA_DIR "data"
#endif

namespace rk {

struct DataFile::Doc {
  nlohmann::json json;
  bool loaded = false;
};

std::filesystem::path DataFile::Root() {
  if (const char* env = std::getenv("RK_DATA_ROOT"); env && *env) return env;
  return RK_SOURCE_DATA_DIR;
}

DataFile DataFile::Open(std::string_view name) {
  return OpenPath(Root() / std::string(name), "data/" + std::string(name));
}

DataFile DataFile::OpenPath(const std::filesystem::path& path, std::string display_name) {
  auto doc = std::make_unique<Doc>();
  DataFile f(std::move(doc), std::move(display_name));
  std::ifstream in(path);
  if (!in) {
    f.problems_.push_back(f.name_ + ": cannot be read");
    return f;
  }
  try {
    f.doc_->json = nlohmann::json::parse(in);
    f.doc_->loaded = true;
    if (!f.doc_->json.is_object()) {
      f.problems_.push_back(f.name_ + ": must hold a JSON object");
      f.doc_->loaded = false;
    }
  } catch (const nlohmann::json::parse_error& e) {
    f.problems_.push_back(f.name_ + ": not valid JSON (" + e.what() + ")");
  }
  return f;
}

DataFile::DataFile(std::unique_ptr<Doc> doc, std::string display_name)
    : doc_(std::move(doc)), name_(std::move(display_name)) {}
DataFile::DataFile(DataFile&&) noexcept = default;
DataFile& DataFile::operator=(DataFile&&) noexcept = default;
DataFile::~DataFile() = default;

void DataFile::Problem(std::string_view field, std::string_view what) {
  problems_.push_back(name_ + ": field '" + std::string(field) + "': " + std::string(what));
}

const void* DataFile::Lookup(std::string_view field, const char* wanted) {
  if (!doc_->loaded) return nullptr;
  const nlohmann::json* node = &doc_->json;
  size_t start = 0;
  while (start <= field.size()) {
    const size_t dot = field.find('.', start);
    const std::string key(
        field.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (!node->is_object() || !node->contains(key)) {
      Problem(field, "missing");
      return nullptr;
    }
    node = &(*node)[key];
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  (void)wanted;
  return node;
}

std::string DataFile::String(std::string_view field, std::string fallback) {
  const auto* n = static_cast<const nlohmann::json*>(Lookup(field, "string"));
  if (!n) return fallback;
  if (!n->is_string()) {
    Problem(field, "must be a string");
    return fallback;
  }
  return n->get<std::string>();
}

double DataFile::Number(std::string_view field, double fallback, double min, double max) {
  const auto* n = static_cast<const nlohmann::json*>(Lookup(field, "number"));
  if (!n) return fallback;
  if (!n->is_number()) {
    Problem(field, "must be a number");
    return fallback;
  }
  const double v = n->get<double>();
  if (!std::isfinite(v) || v < min || v > max) {
    Problem(field, "must be between " + nlohmann::json(min).dump() + " and " + nlohmann::json(max).dump() +
                       ", is " + n->dump());
    return fallback;
  }
  return v;
}

int DataFile::Int(std::string_view field, int fallback, int min, int max) {
  const auto* n = static_cast<const nlohmann::json*>(Lookup(field, "integer"));
  if (!n) return fallback;
  if (!n->is_number_integer()) {
    Problem(field, "must be a whole number");
    return fallback;
  }
  const auto v = n->get<int64_t>();
  if (v < min || v > max) {
    Problem(field,
            "must be between " + std::to_string(min) + " and " + std::to_string(max) + ", is " + n->dump());
    return fallback;
  }
  return static_cast<int>(v);
}

bool DataFile::Bool(std::string_view field, bool fallback) {
  const auto* n = static_cast<const nlohmann::json*>(Lookup(field, "bool"));
  if (!n) return fallback;
  if (!n->is_boolean()) {
    Problem(field, "must be true or false");
    return fallback;
  }
  return n->get<bool>();
}

std::vector<double> DataFile::Numbers(std::string_view field, size_t min_count, double min, double max) {
  const auto* n = static_cast<const nlohmann::json*>(Lookup(field, "array"));
  if (!n) return {};
  if (!n->is_array() || n->size() < min_count) {
    Problem(field, "must be a list of at least " + std::to_string(min_count) + " numbers");
    return {};
  }
  std::vector<double> out;
  for (size_t i = 0; i < n->size(); ++i) {
    const auto& e = (*n)[i];
    if (!e.is_number() || e.get<double>() < min || e.get<double>() > max) {
      Problem(
          std::string(field) + "[" + std::to_string(i) + "]",
          "must be a number between " + nlohmann::json(min).dump() + " and " + nlohmann::json(max).dump());
      return {};
    }
    out.push_back(e.get<double>());
  }
  return out;
}

std::vector<std::string> DataFile::Strings(std::string_view field, size_t min_count) {
  const auto* n = static_cast<const nlohmann::json*>(Lookup(field, "array"));
  if (!n) return {};
  if (!n->is_array() || n->size() < min_count) {
    Problem(field, "must be a list of at least " + std::to_string(min_count) + " strings");
    return {};
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < n->size(); ++i) {
    if (!(*n)[i].is_string()) {
      Problem(std::string(field) + "[" + std::to_string(i) + "]", "must be a string");
      return {};
    }
    out.push_back((*n)[i].get<std::string>());
  }
  return out;
}

size_t DataFile::Count(std::string_view field) {
  const auto* n = static_cast<const nlohmann::json*>(Lookup(field, "array"));
  if (!n) return 0;
  if (!n->is_array()) {
    Problem(field, "must be a list");
    return 0;
  }
  return n->size();
}

bool DataFile::Report() {
  if (!reported_) {
    for (const auto& p : problems_) log::error(p);
    reported_ = true;
  }
  return ok();
}

}  // namespace rk
