#pragma once

// One complete set of the registry's table objects, created and registered with one data module in
// the fixed registration order (Category first, ScenarioDeleted last). The data module's readers
// and writers hand the objects out in that order.
//
// The registry holds the set it shows to the main thread; a non-blocking read builds a second set
// over a clone of the data module, reads it on its own thread and hands it to the main thread, whole
// after a full read, as rows to take over after a project read (TNorvaneDataRegistry.h). The change log is the one object two sets share: it only records read
// times and pending categories, and it is safe from any thread.
//
// Threads: created on the main thread, or on the thread that reads it before anybody else sees it.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/datamodule/TNorvaneDataModule.h"
#include "core/writelog/TNorvaneWriteLogData.h"
#include "model/plan/TNorvaneActData.h"
#include "model/plan/TNorvaneActGroupsData.h"
#include "model/plan/TNorvaneDependenciesData.h"
#include "model/plan/TNorvaneDiscRiskData.h"
#include "model/plan/TNorvaneExtActivityData.h"
#include "model/plan/TNorvaneMilestonesData.h"
#include "model/plan/TNorvaneProjectsData.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneConfigurationSettings.h"
#include "model/reference/NorvaneFavouriteAct.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/reference/NorvaneIntegration.h"
#include "model/reference/NorvanePersons.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/reports/TNorvaneProjectReportElementData.h"
#include "model/reports/TNorvaneProjectReportsData.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/scenario/TNorvaneScenarioDeletedData.h"
#include "model/scenario/TNorvaneTempScenarioData.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"
#include "model/work/TNorvaneScheduleRuleData.h"

namespace quillon {

struct TNorvaneRegistryTables {
  // Creates the 25 table objects on Module's main query (the change log on its connection, unless
  // WriteLog is given to be shared), registers them with Module in the fixed order, and points the
  // module's category callback and read-start hook at the change log.
  explicit TNorvaneRegistryTables(std::shared_ptr<TNorvaneDataModule> Module,
                                  std::shared_ptr<TNorvaneWriteLogData> WriteLog = nullptr);
  TNorvaneRegistryTables(const TNorvaneRegistryTables&) = delete;
  TNorvaneRegistryTables& operator=(const TNorvaneRegistryTables&) = delete;

  // The data module the objects are registered with; it outlives them (table objects keep a
  // reference to its main query).
  const std::shared_ptr<TNorvaneDataModule> ADM;
  // The 25 objects below in registration order, as registered with ADM.
  std::vector<std::shared_ptr<INorvaneDataInterface>> Registered;

  std::shared_ptr<TNorvaneHourCostData> NorvaneHourCostData;
  std::shared_ptr<TNorvanePersonsData> NorvanePersonsData;
  std::shared_ptr<TNorvaneProjectsData> NorvaneProjectsData;
  std::shared_ptr<TNorvaneActGroupsData> NorvaneActGroupsData;
  std::shared_ptr<TNorvaneWorkTypeData> NorvaneWorkTypeData;
  std::shared_ptr<TNorvaneTempScenarioData> NorvaneTempScenarioData;
  std::shared_ptr<TNorvaneActData> NorvaneActData;
  std::shared_ptr<TNorvaneMilestonesData> NorvaneMilestonesData;
  std::shared_ptr<TNorvaneDiscRiskData> NorvaneDiscRiskData;
  std::shared_ptr<TNorvaneExtActivityData> NorvaneExtActivityData;
  std::shared_ptr<TNorvaneDependenciesData> NorvaneDependenciesData;
  std::shared_ptr<TNorvaneCategoryData> NorvaneCategoryData;
  std::shared_ptr<TNorvaneScheduleRuleData> NorvaneScheduleRuleData;
  std::shared_ptr<TNorvaneFutureData> NorvaneFutureData;
  std::shared_ptr<TNorvaneReportedData> NorvaneReportedData;
  std::shared_ptr<TNorvaneActReports> NorvaneActReportData;
  std::shared_ptr<TNorvaneRiskReports> NorvaneRiskReportData;
  std::shared_ptr<TNorvaneFavouriteActData> NorvaneFavouriteActData;
  std::shared_ptr<TNorvaneConfigurationSettingsData> NorvaneConfigurationSettingsData;
  std::shared_ptr<TNorvaneProjectReportsData> NorvaneProjectReportsData;
  std::shared_ptr<TNorvaneProjectReportElementData> NorvaneProjectReportElementsData;
  std::shared_ptr<TNorvaneIntegrationDefData> NorvaneIntegrationDefData;
  std::shared_ptr<TNorvaneIntegrationInstanceData> NorvaneIntegrationInstanceData;
  std::shared_ptr<TNorvaneScenarioDeletedData> NorvaneScenarioDeletedData;
  std::shared_ptr<TNorvaneWriteLogData> NorvaneWriteLogData;
};

}  // namespace quillon
