/*
 * Fills a new run's list of pending parts, field of view first and snapshot last; camera height is
 * not among them.
 */
#include "HttpGetContext.h"

#include "IHeatmapFetcher.h"

HttpGetContext::HttpGetContext(QObject* parent)
    : QObject(parent),
      pending{QString::fromLatin1(HeatmapFetcherCommon::ARG_FOV), QString::fromLatin1(HeatmapFetcherCommon::ARG_PROJECT),
              QString::fromLatin1(HeatmapFetcherCommon::ARG_TRANSLATION),
              QString::fromLatin1(HeatmapFetcherCommon::ARG_HEATMAP_DATA),
              QString::fromLatin1(HeatmapFetcherCommon::ARG_SNAPSHOT)}
{
}
