#include <pybind11/stl.h>

#include <mutex>
#include <tuple>
#include <utility>

#include "arguments.hpp"
#include "bindings.hpp"
#include "docstrings.hpp"
#include "range_warning.hpp"
#include "results.hpp"
#include "signal_check.hpp"
#include "terra/polarisation_names.hpp"

namespace terra::python {
namespace {

// An engine that Python threads may share: each call runs without the GIL,
// so other threads go on, and one call at a time holds the engine. Ctrl-C
// ends a table and leaves the engine its case.
class SharedEngine {
  // The work passed in must not touch Python objects, since it runs without the GIL. Its result is
  // returned by value, so nothing refers to the engine after the lock is gone.
  template <class Work>
  auto exclusive(Work&& work) {
    // The GIL must go before the mutex is taken. Locals are destroyed in reverse order, so the
    // mutex is freed before the GIL is awaited again; the other way round, a thread holding the
    // GIL could wait for the mutex while its owner waits for the GIL. An exception unwinds in the
    // same order.
    const py::gil_scoped_release without_gil;
    const std::lock_guard<std::mutex> hold(busy_);
    return work();
  }

  Engine engine_;
  std::mutex busy_;

 public:
  void new_case(const Case& c) {
    exclusive([&] { engine_.new_case(c); });
  }
  void new_heights(const Number& h_lower_m, const Number& h_upper_m) {
    const double lower = number_argument("h_lower_m", h_lower_m.object);
    const double upper = number_argument("h_upper_m", h_upper_m.object);
    exclusive([&] { engine_.new_heights(lower, upper); });
  }
  TableArrays table(const Distances& distances, Accuracy accuracy) {
    const RowWatch check_signals = SignalCheck();
    const auto [table, held] = exclusive([&] {
      Table computed =
          std::visit([&](const auto& asked) { return engine_.table(asked, check_signals, accuracy); }, distances);
      return std::make_pair(std::move(computed), engine_.current_case());
    });
    warn_outside_stated_range(held, table.rows);
    return table_result(table, accuracy);
  }
  TableArrays table(const py::object& d_km, const Text& accuracy) {
    return table(distances_argument(d_km), accuracy_argument(accuracy));
  }
  Case current_case() {
    return exclusive([&] { return engine_.current_case(); });
  }
};

// The case's keyword arguments, with the dialog's start-up values as defaults.
auto case_keywords() {
  const Case start_up;
  // pybind11 matches these to the C++ parameters by position, so their order must follow that of
  // table and new_case. The ground constants default to None, not to numbers, so that
  // ground_arguments can tell "not given" from "given"; with 0.01 as a default, every call that
  // names a ground would be refused.
  return std::make_tuple(py::kw_only(), py::arg("erp_kw") = start_up.erp_kw,
                         py::arg("polarisation") = "vertical", py::arg("k_factor") = start_up.k_factor,
                         py::arg("sigma_sm") = py::none(), py::arg("eps_r") = py::none(),
                         py::arg("ground") = py::none(), py::arg("h_lower_m") = start_up.h_lower_m,
                         py::arg("h_upper_m") = start_up.h_upper_m);
}

py::object start_up_range() { return py::cast(DistanceRange{}); }

TableArrays table(const Number& freq_mhz, const Number& erp_kw, const py::object& polarisation, const Number& k_factor,
                  const OptionalNumber& sigma_sm, const OptionalNumber& eps_r, const OptionalText& ground,
                  const Number& h_lower_m, const Number& h_upper_m, const py::object& d_km, const Text& accuracy) {
  const Case c =
      case_arguments(freq_mhz, erp_kw, polarisation, k_factor, sigma_sm, eps_r, ground, h_lower_m, h_upper_m);
  const Distances distances = distances_argument(d_km);
  const Accuracy chosen = accuracy_argument(accuracy);
  SharedEngine engine;
  engine.new_case(c);
  return engine.table(distances, chosen);
}

void new_case(SharedEngine& engine, const Number& freq_mhz, const Number& erp_kw, const py::object& polarisation,
              const Number& k_factor, const OptionalNumber& sigma_sm, const OptionalNumber& eps_r,
              const OptionalText& ground, const Number& h_lower_m, const Number& h_upper_m) {
  engine.new_case(
      case_arguments(freq_mhz, erp_kw, polarisation, k_factor, sigma_sm, eps_r, ground, h_lower_m, h_upper_m));
}

// A case checked and held as the engine holds it.
Case held_case(const Number& freq_mhz, const Number& erp_kw, const py::object& polarisation, const Number& k_factor,
               const OptionalNumber& sigma_sm, const OptionalNumber& eps_r, const OptionalText& ground,
               const Number& h_lower_m, const Number& h_upper_m) {
  SharedEngine engine;
  new_case(engine, freq_mhz, erp_kw, polarisation, k_factor, sigma_sm, eps_r, ground, h_lower_m, h_upper_m);
  return engine.current_case();
}

std::string case_repr(const Case& c) {
  const auto number = [](double value) { return py::repr(py::float_(value)).cast<std::string>(); };
  return "terra.Case(freq_mhz=" + number(c.freq_mhz) + ", erp_kw=" + number(c.erp_kw) + ", polarisation='" +
         std::string(polarisation_name(c.polarisation)) + "', k_factor=" + number(c.k_factor) +
         ", sigma_sm=" + number(c.sigma_sm) + ", eps_r=" + number(c.eps_r) + ", h_lower_m=" + number(c.h_lower_m) +
         ", h_upper_m=" + number(c.h_upper_m) + ")";
}

void bind_case(py::module_& module) {
  const std::string case_doc =
      std::string("A case as the engine holds it: each value rounded to single precision.\n\n") +
      "terra.Case(freq_mhz=10.0, *, ...) checks one as Engine.new_case does, with the same keywords\n"
      "and the dialog's start-up values as defaults.\n\nArguments:\n" + docs::radio + docs::ground +
      docs::heights + "\nRaises TypeError for an argument of the wrong type, ValueError for a refused value.";
  py::class_<Case> bound(module, "Case", case_doc.c_str());
  std::apply([&](auto... keywords) {
    bound.def(py::init(&held_case), py::arg("freq_mhz") = Case{}.freq_mhz, keywords...);
  }, case_keywords());
  bound.def("__repr__", &case_repr)
      .def_readonly("freq_mhz", &Case::freq_mhz, "Radio frequency in MHz.")
      .def_readonly("erp_kw", &Case::erp_kw, "Effective radiated power in kW.")
      .def_property_readonly(
          "polarisation",
          [](const Case& c) { return std::string(polarisation_name(c.polarisation)); },
          "'vertical' or 'horizontal'.")
      .def_readonly("k_factor", &Case::k_factor, "Effective earth radius divided by the true earth radius.")
      .def_readonly("sigma_sm", &Case::sigma_sm, "Ground conductivity in S/m.")
      .def_readonly("eps_r", &Case::eps_r, "Ground permittivity relative to free space.")
      .def_readonly("h_lower_m", &Case::h_lower_m, "Height of the lower antenna in m.")
      .def_readonly("h_upper_m", &Case::h_upper_m, "Height of the higher antenna in m.");
}

}  // namespace

void bind_engine(py::module_& module) {
  bind_case(module);
  const std::string table_doc = std::string("Field strength and losses of one case at a set of distances.\n\n") +
                                "Arguments:\n" + docs::radio + docs::ground + docs::heights + docs::distances +
                                docs::accuracy + "\nReturns a terra.Table of " + docs::columns;
  std::apply([&](auto... keywords) {
    module.def("table", &table, py::arg("freq_mhz"), keywords..., py::arg("d_km") = start_up_range(),
               py::arg("accuracy") = "standard", table_doc.c_str());
  }, case_keywords());

  py::class_<SharedEngine> engine(module, "Engine",
                                  "One run of the console program: a case, its antenna heights and the work the\n"
                                  "methods keep between tables. Engine() holds the dialog's start-up case\n"
                                  "(10 MHz, 1 kW, vertical, k 1, 0.01 S/m, permittivity 10, both antennas at 0 m).\n"
                                  "Threads may share one; its calls then run one at a time.");
  engine.def(py::init<>());
  const std::string new_case_doc =
      std::string("Starts a new case, as the dialog's new-case pass; the engine keeps its case when the\n") +
      "new one is refused.\n\nArguments:\n" + docs::radio + docs::ground + docs::heights + "\n" +
      "Raises TypeError for an argument of the wrong type, ValueError for a refused value and\n"
      "terra.ComputationFault for a case whose derived quantities leave the single-precision range.";
  std::apply([&](auto... keywords) {
    engine.def("new_case", &new_case, py::arg("freq_mhz"), keywords..., new_case_doc.c_str());
  }, case_keywords());
  engine.def("new_heights", &SharedEngine::new_heights, py::arg("h_lower_m"), py::arg("h_upper_m"),
             "Changes only the antenna heights (m, 0 <= h_lower_m <= h_upper_m), as the dialog's pass of\n"
             "heights and distances: the case and the mode roots of the residue series stay.\n"
             "Raises TypeError for heights that are not real numbers, ValueError for refused heights.");
  const std::string engine_table_doc = std::string("The table of the held case at a set of distances.\n\n") +
                                       "Arguments:\n" + docs::distances + docs::accuracy +
                                       "\nReturns a terra.Table of " + docs::columns;
  engine.def("table", py::overload_cast<const py::object&, const Text&>(&SharedEngine::table),
             py::arg("d_km") = start_up_range(), py::kw_only(), py::arg("accuracy") = "standard",
             engine_table_doc.c_str());
  engine.def_property_readonly("case", &SharedEngine::current_case, "The held case, a terra.Case.");
}

}  // namespace terra::python
